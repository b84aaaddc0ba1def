#pragma once
// TweenFn: a getter or setter a value tween calls. Small callables (a lambda holding up to two
// pointers, a Ref, a shared_ptr) live inside it without an allocation; bigger ones are kept on
// the heap. Move-only; empty when default-made, made from nullptr or from an empty function.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace fl {

template <class Signature>
class TweenFn;

template <class R, class... Args>
class TweenFn<R(Args...)> {
 public:
  TweenFn() = default;
  TweenFn(std::nullptr_t) {}  // NOLINT: implicit, as for std::function
  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, TweenFn> &&
           std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
      TweenFn(F&& f) {  // NOLINT: implicit, so lambdas pass as they are
    emplace(std::forward<F>(f));
  }
  TweenFn(TweenFn&& o) noexcept { take(o); }
  TweenFn& operator=(TweenFn&& o) noexcept {
    if (this != &o) {
      reset();
      take(o);
    }
    return *this;
  }
  TweenFn& operator=(std::nullptr_t) {
    reset();
    return *this;
  }
  TweenFn(const TweenFn&) = delete;
  TweenFn& operator=(const TweenFn&) = delete;
  ~TweenFn() { reset(); }

  /// Holds `f` from now on, in place (what it held before is let go).
  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, TweenFn> &&
           std::is_invocable_r_v<R, std::decay_t<F>&, Args...>) void emplace(F&& f) {
    reset();
    fill(std::forward<F>(f));
  }

  /// emplace() into a function known to be empty.
  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, TweenFn> &&
           std::is_invocable_r_v<R, std::decay_t<F>&, Args...>) void fill(F&& f) {
    using D = std::decay_t<F>;
    if constexpr (std::is_constructible_v<bool, const D&>)
      if (!static_cast<bool>(f)) return;  // an empty function or a null pointer
    if constexpr (kInline<D>) {
      ::new (static_cast<void*>(buf_)) D(std::forward<F>(f));
      ops_ = &kInlineOps<D>;
    } else {
      D* boxed = new D(std::forward<F>(f));
      std::memcpy(buf_, &boxed, sizeof boxed);
      ops_ = &kBoxedOps<D>;
    }
  }

  explicit operator bool() const { return ops_ != nullptr; }
  /// Calls the function; it must not be empty.
  R operator()(Args... args) const { return ops_->call(buf_, std::forward<Args>(args)...); }

 private:
  static constexpr size_t kSize = 2 * sizeof(void*);
  struct Ops {
    R (*call)(void*, Args...);
    void (*relocate)(void* to, void* from);  ///< null: the bytes move as they are
    void (*destroy)(void*);                  ///< null: nothing to undo
  };
  template <class D>
  static constexpr bool kInline =
      sizeof(D) <= kSize && alignof(D) <= alignof(void*) && std::is_nothrow_move_constructible_v<D>;
  template <class D>
  static constexpr bool kPlain =
      std::is_trivially_copyable_v<D>&& std::is_trivially_destructible_v<D>;

  template <class D>
  static R callInline(void* p, Args... args) {
    return static_cast<R>((*std::launder(static_cast<D*>(p)))(std::forward<Args>(args)...));
  }
  template <class D>
  static void relocateInline(void* to, void* from) {
    D* f = std::launder(static_cast<D*>(from));
    ::new (to) D(std::move(*f));
    f->~D();
  }
  template <class D>
  static void destroyInline(void* p) {
    std::launder(static_cast<D*>(p))->~D();
  }
  template <class D>
  static D* boxOf(void* p) {
    D* boxed;
    std::memcpy(&boxed, p, sizeof boxed);
    return boxed;
  }
  template <class D>
  static R callBoxed(void* p, Args... args) {
    return static_cast<R>((*boxOf<D>(p))(std::forward<Args>(args)...));
  }
  template <class D>
  static void destroyBoxed(void* p) {
    delete boxOf<D>(p);
  }

  template <class D>
  static constexpr Ops kInlineOps{&callInline<D>, kPlain<D> ? nullptr : &relocateInline<D>,
                                  kPlain<D> ? nullptr : &destroyInline<D>};
  template <class D>
  static constexpr Ops kBoxedOps{&callBoxed<D>, nullptr, &destroyBoxed<D>};

  void take(TweenFn& o) noexcept {
    ops_ = o.ops_;
    if (!ops_) return;
    if (ops_->relocate)
      ops_->relocate(buf_, o.buf_);
    else
      std::memcpy(buf_, o.buf_, kSize);
    o.ops_ = nullptr;
  }
  void reset() {
    if (ops_ && ops_->destroy) ops_->destroy(buf_);
    ops_ = nullptr;
  }

  const Ops* ops_ = nullptr;
  alignas(void*) mutable unsigned char buf_[kSize];

 public:
  /// Callables that pass as their bytes (Raw): trivially copyable ones of up to two pointers.
  template <class D>
  static constexpr bool kRaw = kInline<D>&& kPlain<D>;
  /// A callable of a kRaw type as bytes: its call table (null: empty) and its contents.
  struct Raw {
    const void* ops = nullptr;
    uintptr_t words[2] = {0, 0};
  };
  template <class F>
  requires kRaw<std::decay_t<F>>
  static Raw raw(const F& f) {
    using D = std::decay_t<F>;
    Raw r;
    if constexpr (std::is_constructible_v<bool, const D&>)
      if (!static_cast<bool>(f)) return r;  // an empty function or a null pointer
    r.ops = &kInlineOps<D>;
    std::memcpy(r.words, &f, sizeof(D));
    return r;
  }
  /// Empties a function that holds a kRaw callable (or none) without calling anything.
  void forget() { ops_ = nullptr; }
  /// Holds the callable raw() gave as `ops` and `w0`, `w1`; the function must be empty or hold
  /// a kRaw callable (which needs no letting go).
  void adopt(const void* ops, uintptr_t w0, uintptr_t w1) {
    ops_ = static_cast<const Ops*>(ops);
    std::memcpy(buf_, &w0, sizeof w0);
    std::memcpy(buf_ + sizeof w0, &w1, sizeof w1);
  }
};

}  // namespace fl
