/*
 * Runs readClipInfo on clips built in memory and checks the format, the length and the problem
 * text. One table holds inputs that must give a known length. The other holds good clips damaged
 * by cutting or overwriting bytes, which must name a problem and give length 0. Bytes of no known
 * format belong to the first table: they are Unknown, with no length and no problem. The patch
 * offsets follow the layout that makeWav and makeOgg write and must change with it.
 */
#include "engine/audio/clip_info.h"

#include <gtest/gtest.h>

#include "tests/engine/audio/clip_bytes.h"
#include "tests/support/case_name.h"

namespace fl {
namespace {

using testing::Bytes;
using testing::makeOgg;
using testing::makeWav;
using testing::WavShape;

struct LengthCase {
  const char* what;
  Bytes bytes;
  AudioFormat format;
  double length;
};

class ClipLengths : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ClipLengths, ComeFromTheHeader) {
  ClipInfo info = readClipInfo(GetParam().bytes);
  EXPECT_EQ(info.format, GetParam().format);
  EXPECT_NEAR(info.length, GetParam().length, 1e-6);
  EXPECT_EQ(info.problem, "");
}

// Ogg lengths come from the last granule position. Vorbis counts at its own rate, 44100 / 22050 =
// 2 s. Opus counts at 48 kHz whatever rate the header gives, less the pre-skip: (48312 - 312) /
// 48000 = 1 s.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipLengths,
    ::testing::Values(
        LengthCase{"mono 16-bit", makeWav({}), AudioFormat::Wav, 0.5},
        LengthCase{"stereo 44.1 kHz", makeWav({44100, 2, 16, 1.0}), AudioFormat::Wav, 1.0},
        LengthCase{"8-bit", makeWav({22050, 1, 8, 0.2}), AudioFormat::Wav, 0.2},
        LengthCase{"odd chunk first", makeWav({8000, 1, 16, 0.5, 0, true}), AudioFormat::Wav, 0.5},
        // The data chunk claims a second more than the file holds: only what is there counts.
        LengthCase{"cut short", makeWav({8000, 1, 16, 0.5, 16000}), AudioFormat::Wav, 0.5},
        LengthCase{"vorbis", makeOgg(false, 22050, 0, 44100), AudioFormat::OggVorbis, 2.0},
        LengthCase{"opus", makeOgg(true, 44100, 312, 48000 + 312), AudioFormat::OggOpus, 1.0},
        LengthCase{"not audio", Bytes{'I', 'D', '3', 4, 0, 0}, AudioFormat::Unknown, 0},
        LengthCase{"empty", Bytes{}, AudioFormat::Unknown, 0}),
    test::caseName);

// Takes a copy, so the shared samples stay whole. The size must not exceed the clip's, or resize
// would add zero bytes.
Bytes cut(Bytes b, size_t size) {
  b.resize(size);
  return b;
}
// Overwrites in place without growing, so the new bytes must fit behind the offset.
Bytes patched(Bytes b, size_t at, std::vector<uint8_t> with) {
  std::copy(with.begin(), with.end(), b.begin() + long(at));
  return b;
}

struct BrokenCase {
  const char* what;
  Bytes bytes;
};

class BrokenHeaders : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenHeaders, NameTheProblemAndGiveNoLength) {
  ClipInfo info = readClipInfo(GetParam().bytes);
  EXPECT_NE(info.problem, "");
  EXPECT_EQ(info.length, 0);
}

const Bytes kWav = makeWav({});
const Bytes kVorbis = makeOgg(false, 22050, 0, 44100);

// In the WAV, the format chunk starts at 12, its size is at 16, the byte rate at 28 and the data
// chunk at 36. An Ogg page here has a 28-byte header with the granule position at 6, so the codec
// name starts at 29 and the Vorbis rate at 28 + 7 + 4 + 1 = 40.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenHeaders,
    ::testing::Values(
        BrokenCase{"riff only", cut(kWav, 12)}, BrokenCase{"format chunk cut", cut(kWav, 24)},
        BrokenCase{"format chunk too small", patched(kWav, 16, {8, 0, 0, 0})},
        BrokenCase{"byte rate zero", patched(kWav, 28, {0, 0, 0, 0})},
        BrokenCase{"data before format", patched(kWav, 12, {'d', 'a', 't', 'a'})},
        BrokenCase{"chunk larger than file", patched(kWav, 16, {0xFF, 0xFF, 0xFF, 0x7F})},
        BrokenCase{"no data chunk", cut(kWav, 36)}, BrokenCase{"ogg page cut", cut(kVorbis, 20)},
        BrokenCase{"ogg of another codec", patched(kVorbis, 29, {'t', 'h', 'e', 'o'})},
        BrokenCase{"ogg rate zero", patched(kVorbis, 40, {0, 0, 0, 0})},
        BrokenCase{"ogg identification cut", cut(kVorbis, 36)},
        // Both pages (the last one starts 68 bytes from the end) say "no packet ends here".
        BrokenCase{"ogg without a sample count",
                   patched(patched(kVorbis, 6, std::vector<uint8_t>(8, 0xFF)),
                           kVorbis.size() - 68 + 6, std::vector<uint8_t>(8, 0xFF))}),
    test::caseName);

}  // namespace
}  // namespace fl
