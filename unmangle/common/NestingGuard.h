// The nesting bound the unmanglers share: type readings and template names
// nested deeper than MaxNesting end a decoding, so that no input can exhaust
// the stack.
#pragma once

namespace unmangle {

inline constexpr unsigned MaxNesting = 256;

// Counts one level of nesting on a decoder's counter for as long as it lives.
// A decoder may take a smaller bound than MaxNesting, which tests use to
// reach it with short names.
class CNestingGuard {
public:
    explicit CNestingGuard(unsigned& depth, unsigned bound = MaxNesting)
        : m_nDepth(depth), m_nBound(bound) {
        ++m_nDepth;
    }
    ~CNestingGuard() { --m_nDepth; }
    CNestingGuard(const CNestingGuard&) = delete;
    CNestingGuard& operator=(const CNestingGuard&) = delete;

    // True when this level is past the bound.
    bool Passed() const { return m_nDepth > m_nBound; }

private:
    unsigned& m_nDepth;
    unsigned m_nBound;
};

} // namespace unmangle
