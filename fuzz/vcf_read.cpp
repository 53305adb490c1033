// The vCard reader on any bytes a file could hold. It never crashes and
// either refuses the file or takes its cards; the cards it takes, written
// out as a vCard file and read again, come back with the same name, text
// and image, so a second import of an export changes nothing.
#include "FuzzSupport.h"
#include "interchange/VCards.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<mv::CardEntry> cards;
    using Outcome = mv::CardImportReport::Outcome;
    const Outcome outcome = mv::ParseVcf(mvfuzz::Bytes(data, size), cards);
    FUZZ_CHECK(outcome == Outcome::Done || outcome == Outcome::NotVCard || outcome == Outcome::CutOff ||
               outcome == Outcome::NotText);
    if (outcome != Outcome::Done) return 0;

    std::vector<mv::CardRecord> records;
    for (const mv::CardEntry& c : cards) records.push_back({c.name, c.phone, c.image});
    std::vector<mv::CardEntry> again;
    FUZZ_CHECK(mv::ParseVcf(mv::CardsToVcf(records), again) == Outcome::Done);
    FUZZ_CHECK(again.size() == cards.size());
    for (size_t i = 0; i < cards.size(); ++i) {
        FUZZ_CHECK(again[i].name == cards[i].name);
        FUZZ_CHECK(again[i].phone == cards[i].phone);
        FUZZ_CHECK(again[i].image == cards[i].image);
    }
    return 0;
}
