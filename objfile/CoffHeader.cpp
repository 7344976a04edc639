#include "objfile/CoffHeader.h"

bool IsCoffMachine(std::uint16_t machine) {
    return machine == 0x014C || machine == 0x0162 || machine == 0x0166 || machine == 0x0184;
}

std::optional<CoffTables> ReadCoffHeader(CBinaryInput& in, std::uint64_t base) {
    const auto header = in.ReadFixed<20>(CBinaryInput::Window::Records, base);
    if (!header || !IsCoffMachine(LoadLe16(header->subspan<0, 2>())))
        return std::nullopt;
    const std::uint32_t pointer = LoadLe32(header->subspan<8, 4>());
    const std::uint32_t count = LoadLe32(header->subspan<12, 4>());
    // Offsets within the object are 32-bit, the string table's included; the
    // absolute positions are not, so no offset can wrap back into the file.
    const std::uint32_t stringsOffset = pointer + 18U * count;
    return CoffTables{base + pointer, count, base + stringsOffset};
}
