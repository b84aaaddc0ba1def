#!/usr/bin/env bash
# scripts/web/serve.sh [analytics-server options...]: serves the web build (build-web/) and its
# bundles with the local analytics server on one loopback port, and prints the page's address.
# PORT picks the port (default: a free one). Runs until interrupted.
set -euo pipefail
cd "$(dirname "$0")/../.."
page=${FLUSHLINE_WEB_DIR:-build-web}
[ -f "$page/index.html" ] || { echo "no web build in $page: run scripts/web/build.sh" >&2; exit 1; }
build/tools/analytics-server/analytics-server --page "$page" --port "${PORT:-0}" "$@" |
  while IFS= read -r line; do
    case $line in
      "listening on "*) echo "Flushline in the browser: ${line#listening on }index.html" ;;
      *) echo "$line" ;;
    esac
  done
