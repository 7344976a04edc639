/*
 * Byte patterns decide the kind in a fixed order: the two bitcode magics, then the Sig1/Sig2 pair,
 * and what is left counts as an ordinary header. ClassifyCoffStart takes that path and hands the
 * Sig1/Sig2 case to ClassifyAnonymous, which goes on to the version and class id. HasCoffSignature
 * makes the same first tests but does not ask for a complete header. ReadBigObjectHeader relies on
 * ClassifyCoffStart before it takes fields at fixed offsets. The functions keep no state, and each
 * checks a length before it reads.
 */
#include "objfile/CoffKinds.h"

#include <algorithm>
#include <array>

namespace {

// {D1BAA1C7-BAEE-4BA9-AF20-FAF66AA4DCB8} as the big-object header stores it.
constexpr std::array<std::uint8_t, 16> BigObjectClassId = {
    0xC7, 0xA1, 0xBA, 0xD1, 0xEE, 0xBA, 0xA9, 0x4B, 0xAF, 0x20, 0xFA, 0xF6, 0x6A, 0xA4, 0xDC, 0xB8};

// The header of a short import member (IMPORT_OBJECT_HEADER).
constexpr std::size_t ShortImportHeaderSize = 20;
constexpr std::size_t OrdinaryHeaderSize = 20;

constexpr std::array<std::uint8_t, 4> RawBitcode = {'B', 'C', 0xC0, 0xDE};
constexpr std::array<std::uint8_t, 4> WrappedBitcode = {0xDE, 0xC0, 0x17, 0x0B};

// The other machines of the PE format's list (IMAGE_FILE_MACHINE_*): objects
// of a known kind that no target here builds for.
bool IsForeignMachine(std::uint16_t machine) {
    // Machines with their own CoffMachine value are absent because ClassifyMachine matches them
    // first. Zero is absent too, so a start of zero bytes ends as Other.
    static constexpr std::array<std::uint16_t, 24> Machines = {
        0x0168, // R10000
        0x0169, // MIPS WCE v2
        0x01A2, // SH3
        0x01A3, // SH3 DSP
        0x01A6, // SH4
        0x01A8, // SH5
        0x01C0, // ARM
        0x01C2, // Thumb
        0x01C4, // ARMv7 Thumb-2 (ARMNT)
        0x01D3, // AM33
        0x01F0, // PowerPC
        0x01F1, // PowerPC with floating point
        0x0200, // IA-64
        0x0266, // MIPS16
        0x0284, // Alpha 64
        0x0366, // MIPS with FPU
        0x0466, // MIPS16 with FPU
        0x0EBC, // EFI byte code
        0x5032, // RISC-V 32
        0x5064, // RISC-V 64
        0x5128, // RISC-V 128
        0x6232, // LoongArch 32
        0x6264, // LoongArch 64
        0x9041, // M32R
    };
    return std::find(Machines.begin(), Machines.end(), machine) != Machines.end();
}

bool StartsWith(ByteSpan bytes, std::span<const std::uint8_t> prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// Sig1 0 and Sig2 0xFFFF: the headers that are not the ordinary one.
bool HasAnonymousSignature(ByteSpan start) {
    // The length test must come first, since a fixed subspan past the end is undefined. Bytes 00
    // 00 FF FF match.
    return start.size() >= 4 && LoadLe16(start.subspan<0, 2>()) == 0 &&
           LoadLe16(start.subspan<2, 2>()) == 0xFFFF;
}

CoffKind KindOf(CoffLayout layout, std::uint16_t machine) {
    return {layout, ClassifyMachine(machine), machine};
}

CoffKind ClassifyAnonymous(ByteSpan start) {
    if (start.size() < 8)
        return {};
    const std::uint16_t version = LoadLe16(start.subspan<4, 2>());
    const std::uint16_t machine = LoadLe16(start.subspan<6, 2>());
    if (version == 0)
        return start.size() < ShortImportHeaderSize ? CoffKind{}
                                                    : KindOf(CoffLayout::ShortImport, machine);
    if (version < 2)
        return {CoffLayout::Anonymous};
    // A class id that is cut off must give TooShort; without this test the comparison below would
    // fail and call it Anonymous.
    if (start.size() < CoffKindPrefixSize)
        return {};
    if (!StartsWith(start.subspan(12), BigObjectClassId))
        return {CoffLayout::Anonymous};
    return KindOf(CoffLayout::BigObject, machine);
}

} // namespace

CoffMachine ClassifyMachine(std::uint16_t machine) {
    switch (machine) {
    case 0x014C:
        return CoffMachine::I386;
    case 0x0162:
        return CoffMachine::MipsR3000;
    case 0x0166:
        return CoffMachine::MipsR4000;
    case 0x0184:
        return CoffMachine::Alpha;
    case 0x8664:
        return CoffMachine::Amd64;
    case 0xAA64:
        return CoffMachine::Arm64;
    case 0xA641:
        return CoffMachine::Arm64Ec;
    case 0xA64E:
        return CoffMachine::Arm64X;
    default:
        return IsForeignMachine(machine) ? CoffMachine::Foreign : CoffMachine::Other;
    }
}

bool IsDllMachine(CoffMachine machine, bool win64) {
    // ARM64EC and ARM64X are refused for either target, although ClassifyMachine knows them.
    if (win64)
        return machine == CoffMachine::Amd64 || machine == CoffMachine::Arm64;
    return machine == CoffMachine::I386 || machine == CoffMachine::MipsR3000 ||
           machine == CoffMachine::MipsR4000 || machine == CoffMachine::Alpha;
}

bool HasCoffSignature(ByteSpan start) {
    if (StartsWith(start, RawBitcode) || StartsWith(start, WrappedBitcode) ||
        HasAnonymousSignature(start))
        return true;
    // Two bytes are enough here: 64 86 loads as 0x8664 and gives true, while ClassifyCoffStart
    // calls the same two bytes TooShort. Foreign machines pass as well.
    return start.size() >= 2 && ClassifyMachine(LoadLe16(start.first<2>())) != CoffMachine::Other;
}

std::optional<std::uint64_t> ShortImportSize(ByteSpan header) {
    if (header.size() < ShortImportHeaderSize)
        return std::nullopt;
    // Widened before the addition, so a SizeOfData near the 32-bit limit cannot wrap; a SizeOfData
    // of 30 gives 50.
    return ShortImportHeaderSize + std::uint64_t{LoadLe32(header.subspan<12, 4>())};
}

CoffKind ClassifyCoffStart(ByteSpan start) {
    if (StartsWith(start, RawBitcode))
        return {CoffLayout::Bitcode};
    if (StartsWith(start, WrappedBitcode))
        return {CoffLayout::BitcodeWrapper};
    // Tested before the 20-byte minimum, because eight bytes with version 1 are already Anonymous,
    // not TooShort.
    if (HasAnonymousSignature(start))
        return ClassifyAnonymous(start);
    if (start.size() < OrdinaryHeaderSize)
        return {};
    return KindOf(CoffLayout::Ordinary, LoadLe16(start.subspan<0, 2>()));
}

std::optional<BigObjectFacts> ReadBigObjectHeader(ByteSpan bytes) {
    // Classification needs only 28 bytes, so the full 56 are required separately for the counts at
    // 44 to 55.
    if (bytes.size() < BigObjectHeaderSize ||
        ClassifyCoffStart(bytes).m_eLayout != CoffLayout::BigObject)
        return std::nullopt;
    const auto header = bytes.first<BigObjectHeaderSize>();
    BigObjectFacts facts;
    facts.m_eMachine = ClassifyMachine(LoadLe16(header.subspan<6, 2>()));
    facts.m_nSectionCount = LoadLe32(header.subspan<44, 4>());
    facts.m_nSymbolsAt = LoadLe32(header.subspan<48, 4>());
    facts.m_nSymbolCount = LoadLe32(header.subspan<52, 4>());
    // With symbols at 512 and 10 records, the strings start at 512 + 20 * 10 = 712. Neither the
    // offset nor the count is compared with the size of `bytes`, so callers must bound them.
    facts.m_nStringsAt = std::uint64_t{facts.m_nSymbolsAt} +
                         std::uint64_t{BigObjectSymbolSize} * facts.m_nSymbolCount;
    return facts;
}
