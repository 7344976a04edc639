/*
 * Builds the objects in memory and writes them to the scratch folder, so fuzz::Prepare has to have
 * run first.
 */
#include "Fixtures.h"

#include "FuzzSupport.h"
#include "support/CoffBuilder.h"
#include "support/OmfBuilder.h"

namespace fuzz {

void WriteFixtureObjects() {
    // The same bytes become x.obj and a member of y.lib, so a command file that names both meets
    // these three names twice.
    const std::string object = CoffObjectBuilder()
                                   .Symbol("_main")
                                   .Symbol("?Get@CShape@@QAEHXZ")
                                   .Symbol("_a_name_longer_than_eight")
                                   .Bytes();
    WriteFile("x.obj", object);
    WriteFile(
        "y.lib",
        CoffArchiveBuilder()
            .LinkerMember()
            .Member("x.obj/", object)
            .Member(
                "w.obj/",
                CoffObjectBuilder().Symbol("@Shape@area$qv").Symbol("_DATA").Symbol("_a b").Bytes())
            .Bytes());
    WriteFile(
        "z.obj",
        OmfObjectBuilder().Theadr("z.asm").Pubdef({"_main", "@Shape@$bctr$qv"}).Modend().Bytes());
}

} // namespace fuzz
