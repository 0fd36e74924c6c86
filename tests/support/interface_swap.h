// A scope guard over one of the program's interface variables (IExec, IIntuition, IGadTools,
// ...): it puts a test's own interface in and, when the scope ends, the one it found back, also
// when an assertion leaves the test early.
#pragma once

namespace testing_support {

template <typename IFace>
class InterfaceSwap {
public:
    InterfaceSwap(IFace *&variable, IFace *replacement) : variable_(variable), saved_(variable) {
        variable_ = replacement;
    }
    ~InterfaceSwap() { variable_ = saved_; }
    InterfaceSwap(const InterfaceSwap &) = delete;
    InterfaceSwap &operator=(const InterfaceSwap &) = delete;

    // The interface the variable held before, which a recorder passes its calls on to.
    IFace *saved() const { return saved_; }

private:
    IFace *&variable_;
    IFace *saved_;
};

} // namespace testing_support
