// The nesting bound the unmanglers share: type readings and template names
// nested deeper than MaxNesting end a decoding, so that no input can exhaust
// the stack.
#pragma once

namespace unmangle {

inline constexpr unsigned MaxNesting = 256;

// Counts one level of nesting on a decoder's counter for as long as it lives.
class CNestingGuard {
public:
    explicit CNestingGuard(unsigned& depth) : m_nDepth(depth) { ++m_nDepth; }
    ~CNestingGuard() { --m_nDepth; }
    CNestingGuard(const CNestingGuard&) = delete;
    CNestingGuard& operator=(const CNestingGuard&) = delete;

    // True when this level is past the bound.
    bool Passed() const { return m_nDepth > MaxNesting; }

private:
    unsigned& m_nDepth;
};

} // namespace unmangle
