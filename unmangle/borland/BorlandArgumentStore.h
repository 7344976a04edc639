// Room for the texts of the arguments that back-references may repeat.
// Every parameter list takes its arguments' texts from the fill position on
// and gives that room back when it ends, so the texts of enclosing lists
// stay while an inner list is written.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace borland {

class CArgumentStore {
public:
    static constexpr std::size_t Room = 128;

    CArgumentStore() = default;
    CArgumentStore(const CArgumentStore&) = delete;
    CArgumentStore& operator=(const CArgumentStore&) = delete;

    void Reset() { m_nFill = 0; }
    std::size_t GetFill() const { return m_nFill; }
    // Gives back the room taken since `fill` was noted.
    void GiveBack(std::size_t fill) {
        if (fill < m_nFill)
            m_nFill = fill;
    }

    // Copies `text` and a NUL to the fill position and returns the copy, or
    // none when the room left does not hold them.
    std::optional<std::string_view> Keep(std::string_view text);

private:
    std::array<char, Room> m_szStore{};
    std::size_t m_nFill = 0;
};

} // namespace borland
