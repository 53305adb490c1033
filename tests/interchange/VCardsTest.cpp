// The visiting cards in and out of vCard files: a round trip through an empty
// data folder, our file read back by Python's vobject, a file vobject wrote,
// and the forms other address books write (version 2.1 quoted-printable in
// Latin-1, base64, folds inside characters, groups, several cards), with the
// card import's upsert by name and its report.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "base/AppState.h"
#include "base/StdProc.h"
#include "interchange/VCards.h"
#include "storage/StorageTestSupport.h"
#include "storage/TBLProc.h"
#include "support/TestSupport.h"

namespace {

using mv::CardRecord;
using Outcome = mv::CardImportReport::Outcome;

// Same pattern as the calendar tests; cards live in TBL3 of the event database.
class VCardsTest : public mvtest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ui_ = mvtest::InstallRecordingUi();
    }
    // Each card goes in as FLD2 name, FLD3 text and FLD4 image; a result of 0 from StoreRecord
    // means the record was not stored.
    static void Store(const std::vector<CardRecord>& cards) {
        auto db = mv::OpenEventDatabase();
        ASSERT_TRUE(db);
        for (const CardRecord& c : cards)
            ASSERT_NE(mvtest::StoreRecord(*db, "TBL3", {{"FLD2", c.name}, {"FLD3", c.text}, {"FLD4", c.image}}), 0);
    }
    // An event database that cannot be opened gives an empty list.
    static std::vector<CardRecord> Cards() {
        auto db = mv::OpenEventDatabase();
        return db ? mv::ReadCards(*db) : std::vector<CardRecord>{};
    }
    // Each call overwrites in.vcf in the data folder before importing it.
    mv::CardImportReport Import(const QByteArray& text) {
        const QString path = dataDir() + "in.vcf";
        mvtest::WriteBytes(path, text);
        return mv::ImportCardsVcf(path);
    }
    std::shared_ptr<mvtest::RecordingUi> ui_;
};

// One line per card, "name | text | image", so a mismatch shows the whole list side by side.
std::string Shown(const std::vector<CardRecord>& cards) {
    std::string s;
    for (const CardRecord& c : cards) s += (c.name + " | " + c.text + " | " + c.image + "\n").toStdString();
    return s;
}

// The cards cover commas, semicolons and a backslash that need escaping, letters beyond ASCII, a
// text long enough to need folding, and a card with nothing but a name.
const std::vector<CardRecord> kBook = {
    {"Anna Lindqvist", "Mobile +46 70 123 45 67, anna@example.se", "/home/ann/cards/anna.png"},
    {"Jörg Müller", "Bakery; Hauptstraße 5, Berlin. Tel 030 1234567 or 0170 7654321. Back\\slash", ""},
    {"Zoë's Café", QString("Ask for Zoë at the café, every morning before nine o'clock except Sundays, ") +
                       "and mention the card; mail zoe.cafe@example.fr", ""},
    {"No Phone", "", ""},
};

TEST_F(VCardsTest, ARoundTripThroughAnEmptyFolderGivesTheSameFileAndCards) {
    Store(kBook);
    const QString first = dataDir() + "first.vcf";
    const mv::ExchangeReport out = mv::ExportCardsVcf(first);
    ASSERT_TRUE(out.Ok()) << out.failure.toStdString();
    EXPECT_EQ(out.exported, 4);
    for (const QByteArray& line : mvtest::ReadBytes(first).split('\n'))
        EXPECT_LE(line.size(), 76) << "a line longer than 75 octets: " << line.toStdString();

    QTemporaryDir other;
    // A new program folder gives an empty database, so all four cards must be added.
    mv::App().ProgramFolder = other.path() + "/";
    const mv::CardImportReport in = mv::ImportCardsVcf(first);
    ASSERT_EQ(in.outcome, Outcome::Done) << in.Text().toStdString();
    EXPECT_EQ(in.added, 4);
    std::vector<CardRecord> byName = kBook;
    // Cards come back ordered by case-folded name, so the wanted list is sorted the same way.
    std::sort(byName.begin(), byName.end(), [](auto& a, auto& b) { return a.name.toCaseFolded() < b.name.toCaseFolded(); });
    EXPECT_EQ(Shown(Cards()), Shown(byName));

    const QString second = other.path() + "/second.vcf";
    ASSERT_TRUE(mv::ExportCardsVcf(second).Ok());
    // A vCard export carries no time stamp, so the second file must equal the first byte for byte.
    EXPECT_EQ(mvtest::ReadBytes(second).toStdString(), mvtest::ReadBytes(first).toStdString());
    EXPECT_TRUE(ui_->notices.isEmpty());
}

TEST_F(VCardsTest, TheFormsOtherAddressBooksWriteImport) {
    // In these cases phones and e-mails are appended to the note with ", ", an N with a prefix
    // reads as "Dr. John Smith", a card with no name is dropped, a file URI becomes a path with
    // extra slashes collapsed while a relative one is dropped, a CR inside a value splits it, and
    // a byte order mark in a name part is removed.
    struct Case {
        const char* name;
        QByteArray file;
        std::vector<CardRecord> cards;  // in name order
    } cases[] = {
        {"version 2.1, quoted-printable in Latin-1 with a soft break",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;J=F6rg\r\n"
         "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=ISO-8859-1:Stra=DFe 5,=\r\n Berlin\r\nTEL;CELL:0170 7654321\r\n"
         "END:VCARD\r\n",
         {{"Jörg Müller", "Straße 5, Berlin, 0170 7654321", ""}}},
        {"base64 and a group",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Chen Wei\r\nNOTE;ENCODING=b:TWV0IGF0IHRoZSBmYWly\r\n"
         "item1.EMAIL;TYPE=INTERNET:chen@example.cn\r\nitem1.X-ABLabel:work\r\nEND:VCARD\r\n",
         {{"Chen Wei", "Met at the fair, chen@example.cn", ""}}},
        {"a fold inside a character, a tel URI and a photo",
         "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Zo\xC3\r\n \xAB\r\nTEL;VALUE=uri:tel:+33-1-23-45-67-89\r\n"
         "PHOTO:file:///home/zoe/me.jpg\r\nEND:VCARD\r\n",
         {{"Zoë", "+33-1-23-45-67-89", "/home/zoe/me.jpg"}}},
        {"several cards, a name only in N, one with no name",
         "BEGIN:VCARD\nVERSION:3.0\nN:Smith;John;;Dr.;\nEND:VCARD\nBEGIN:VCARD\nVERSION:3.0\nNOTE:nobody\n"
         "END:VCARD\nBEGIN:VCARD\nVERSION:3.0\nFN:Anna\nEND:VCARD\n",
         {{"Anna", "", ""}, {"Dr. John Smith", "", ""}}},
        // What a careless or hostile writer leaves in values: the card keeps one clean line.
        {"a carriage return in a phone, binary in a base64 phone, a byte order mark in N",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lindqvist;Anna;;\xEF\xBB\xBF;\r\nTEL:030 1234\r5;x\r\n"
         "TEL;ENCODING=BASE64:AAEC/w==\r\nEND:VCARD\r\n",
         {{"Anna Lindqvist", "030 1234, 5;x, \xEF\xBF\xBD", ""}}},
        {"photos by a relative path and by a path with extra slashes",
         "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Rel\r\nPHOTO:file:N:VCARD\r\nEND:VCARD\r\n"
         "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Slashes\r\nPHOTO:file://///home/s/p.png\r\nEND:VCARD\r\n",
         {{"Rel", "", ""}, {"Slashes", "", "/home/s/p.png"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case imports into a fresh folder, so only its own cards are listed.
        QTemporaryDir folder;
        mv::App().ProgramFolder = folder.path() + "/";
        const mv::CardImportReport r = Import(c.file);
        EXPECT_EQ(r.outcome, Outcome::Done) << r.Text().toStdString();
        EXPECT_EQ(Shown(Cards()), Shown(c.cards));
    }
}

TEST_F(VCardsTest, ImportUpsertsByNameWhateverTheCaseAndReportsWhatItSkipped) {
    // The stored name differs only in case, so the file's card updates it. The stored spelling and
    // image stay, and the text becomes the phone. The nameless card, second in the file, is
    // skipped and reported by that place.
    Store({{"ANNA LINDQVIST", "old number", "/home/ann/cards/anna.png"}, {"Bo", "kept", ""}});
    const mv::CardImportReport r = Import(
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna Lindqvist\r\nTEL:+46 70 123 45 67\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nNOTE:no name\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Cleo\r\nEND:VCARD\r\n");
    EXPECT_EQ(r.added, 1);
    EXPECT_EQ(r.updated, 1);
    EXPECT_EQ(r.skipped, 1);
    EXPECT_TRUE(r.Text().contains("Card 2: No Name")) << r.Text().toStdString();
    EXPECT_EQ(Shown(Cards()), Shown({{"ANNA LINDQVIST", "+46 70 123 45 67", "/home/ann/cards/anna.png"},
                                     {"Bo", "kept", ""},
                                     {"Cleo", "", ""}}));
}

TEST_F(VCardsTest, PicturesInsideTheFileAreKeptAsCardImages) {
    // Each picture is its format's leading signature bytes followed by filler; the import names
    // the stored files .jpg and .png from the content.
    const QByteArray jpeg = QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(300, 'j');
    const QByteArray png = QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray(200, 'p');
    // The first card is version 2.1, with its base64 folded after 60 characters and ended by an
    // empty line. The second uses a data URI. The third holds the base64 of text that is not a
    // picture.
    const QByteArray file =
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Doe;Jane\r\nPHOTO;ENCODING=BASE64;TYPE=JPEG:\r\n " +
        jpeg.toBase64().insert(60, "\r\n ") + "\r\n\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Png\r\nPHOTO:data:image/png;base64," + png.toBase64() + "\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Junk\r\nPHOTO;ENCODING=b:" + QByteArray("not a picture").toBase64() +
        "\r\nEND:VCARD\r\n";
    const QString folder = dataDir() + mv::kCardImagesFolder + "/";
    // The same file is imported twice; the second time must reuse the stored files, leaving
    // exactly two in the folder.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first import" : "the same file again");
        const mv::CardImportReport r = Import(file);
        ASSERT_EQ(r.outcome, Outcome::Done) << r.Text().toStdString();
        // By name the order is Jane Doe, Junk, Png, which fixes indexes 0 and 2 for the pictures
        // and 1 for the card without one.
        const std::vector<CardRecord> cards = Cards();
        ASSERT_EQ(cards.size(), 3u);
        EXPECT_EQ(cards[0].name, "Jane Doe");
        EXPECT_EQ(cards[2].name, "Png");
        EXPECT_TRUE(cards[0].image.startsWith(folder) && cards[0].image.endsWith(".jpg")) << cards[0].image.toStdString();
        EXPECT_TRUE(cards[2].image.startsWith(folder) && cards[2].image.endsWith(".png")) << cards[2].image.toStdString();
        EXPECT_EQ(mvtest::ReadBytes(cards[0].image), jpeg);
        EXPECT_EQ(mvtest::ReadBytes(cards[2].image), png);
        EXPECT_EQ(cards[1].image, "");  // not a picture
        EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
    }
}

TEST_F(VCardsTest, FilesThatAreNoWholeVCardFileChangeNothing) {
    Store({{"Bo", "kept", ""}});
    // The cut-off file is one whole card followed by the first 30 bytes of another, which stop
    // after "FN:A" with no END:VCARD. The whole file is refused, so even the complete first card
    // is not stored.
    const QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna\r\nEND:VCARD\r\n";
    QByteArray junk(4096, '\0');
    // Bytes from (i * 7919) % 256 make the junk the same on every run.
    for (int i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 7919) % 256);
    struct Case {
        const char* name;
        QByteArray file;
        Outcome outcome;
    } cases[] = {
        {"binary junk", junk, Outcome::NotVCard},
        {"empty", "", Outcome::NotVCard},
        {"cut off in the second card", card + card.left(30), Outcome::CutOff},
        {"a calendar", "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n", Outcome::NotVCard},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const mv::CardImportReport r = Import(c.file);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_TRUE(r.Text().endsWith("No Card Was Changed.")) << r.Text().toStdString();
        EXPECT_EQ(Shown(Cards()), Shown({{"Bo", "kept", ""}}));
    }
}

// Unlike the calendar test's helper, this one waits at most 30 seconds and also requires a normal
// exit.
bool PythonHas(const char* module) {
    QProcess p;
    p.start("/usr/bin/python3", {"-c", QStringLiteral("import %1").arg(module)});
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

TEST_F(VCardsTest, PythonsVobjectReadsTheSameNamesPhonesAndNotes) {
    if (!PythonHas("vobject")) GTEST_SKIP() << "Python's vobject is missing: apt-get install python3-vobject";
    Store(kBook);
    const QString path = dataDir() + "book.vcf";
    ASSERT_TRUE(mv::ExportCardsVcf(path).Ok());
    // For each card the script prints, joined by '|': FN and N, then phones, e-mails, notes and
    // photos, each list joined by commas.
    const char* script = R"(
import sys, vobject
for c in vobject.readComponents(open(sys.argv[1], encoding='utf-8').read()):
    get = lambda name: [x.value for x in c.contents.get(name, [])]
    print('|'.join([c.fn.value, str(c.n.value).strip(), ','.join(get('tel')), ','.join(get('email')),
                    ','.join(get('note')), ','.join(get('photo'))]))
)";
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("/usr/bin/python3", {"-c", script, path});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAll());
    ASSERT_EQ(p.exitCode(), 0) << out.toStdString();
    // The export writes the phone numbers and e-mail addresses found in a card's text as TEL and
    // EMAIL, keeps the whole text in NOTE, and writes the image as a file URI. Cards come out in
    // case-folded name order.
    const QStringList want = {
        "Anna Lindqvist|Anna Lindqvist|+46 70 123 45 67|anna@example.se|Mobile +46 70 123 45 67, anna@example.se|"
        "file:///home/ann/cards/anna.png",
        "Jörg Müller|Jörg Müller|030 1234567,0170 7654321||Bakery; Hauptstraße 5, Berlin. Tel 030 1234567 or "
        "0170 7654321. Back\\slash|",
        "No Phone|No Phone||||",
        "Zoë's Café|Zoë's Café||zoe.cafe@example.fr|Ask for Zoë at the café, every morning before nine o'clock "
        "except Sundays, and mention the card; mail zoe.cafe@example.fr|",
    };
    EXPECT_EQ(out.trimmed().toStdString(), want.join('\n').toStdString());
}

TEST_F(VCardsTest, AFileWrittenByVobjectImportsAsItsCards) {
    // The fixture's three cards are all added, with text built from their notes, e-mails and
    // phones joined by ", ".
    const mv::CardImportReport r = mv::ImportCardsVcf(QStringLiteral(MURVANE_TEST_DATA_DIR "/vcf/vobject-made.vcf"));
    ASSERT_EQ(r.outcome, Outcome::Done) << r.Text().toStdString();
    EXPECT_EQ(r.added, 3);
    EXPECT_EQ(Shown(Cards()),
              Shown({{"Anna Lindqvist", "anna@example.se, +46 70 123 45 67", ""},
                     {"Chen Wei", "Met at the fair., Speaks English., chen.wei@example.cn", ""},
                     {"Jörg Müller", "Bakery, Hauptstraße 5; opens at 6, 030 1234567, 0170 7654321", ""}}));
}

}  // namespace
