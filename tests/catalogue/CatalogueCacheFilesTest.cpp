// The cache files of the tax, discount, division and popup tables: the
// sections of "divers.dat" at their offsets and the whole-file tables, each
// round trip byte for byte at the file's exact size.
#include "support/DataFolder.h"

#include "catalogue/DiscountTable.h"
#include "catalogue/DiversFile.h"
#include "catalogue/DivisionTable.h"
#include "catalogue/PopupTable.h"
#include "catalogue/TaxCategoryTable.h"
#include "catalogue/TaxTable.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

// Bytes that differ from section to section and from the zeros of a new file.
std::string Pattern(size_t size, uint8_t seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + seed * 7 + 1) % 251 + 1);
    return bytes;
}

void Fill(uint8_t* data, const std::string& bytes) {
    std::memcpy(data, bytes.data(), bytes.size());
}

std::string Bytes(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

class CatalogueCacheFiles : public DataFolderTest {
protected:
    std::unique_ptr<CTaxTable> taxes = std::make_unique<CTaxTable>();
    std::unique_ptr<CTaxCategoryTable> categories = std::make_unique<CTaxCategoryTable>();
    std::unique_ptr<CDiscountTable> discounts = std::make_unique<CDiscountTable>();
};

TEST_F(CatalogueCacheFiles, DiversSectionsRoundTripAtTheirOffsets) {
    // The file as the back office left it: the payment modes and price modes
    // of other tables must survive this table's writes.
    const std::string original = Pattern(divers::kFileSize, 9);
    Write("divers.dat", original);

    const std::string taxBytes = Pattern(395, 1);
    const std::string categoryBytes = Pattern(2625, 2);
    const std::string discountBytes = Pattern(2001, 3);
    const std::string listBytes = Pattern(10150, 4);
    Fill(taxes->GetData(), taxBytes);
    Fill(categories->GetData(), categoryBytes);
    Fill(discounts->GetData(), discountBytes);
    Fill(discounts->GetLists(), listBytes);
    discounts->Save();
    taxes->Save();
    categories->Save();

    const std::string file = Read("divers.dat");
    ASSERT_EQ(file.size(), 34103u);
    EXPECT_EQ(file.substr(0, 2001), discountBytes);
    EXPECT_EQ(file.substr(2001, 14560), original.substr(2001, 14560)); // payment modes
    EXPECT_EQ(file.substr(16561, 4372), original.substr(16561, 4372)); // price modes
    EXPECT_EQ(file.substr(20933, 395), taxBytes);
    EXPECT_EQ(file.substr(21328, 10150), listBytes);
    EXPECT_EQ(file.substr(31478, 2625), categoryBytes);

    // A restart reads the same bytes back.
    auto taxes2 = std::make_unique<CTaxTable>();
    auto categories2 = std::make_unique<CTaxCategoryTable>();
    auto discounts2 = std::make_unique<CDiscountTable>();
    discounts2->Load();
    taxes2->Load();
    categories2->Load();
    EXPECT_EQ(Bytes(taxes2->GetData(), 395), taxBytes);
    EXPECT_EQ(Bytes(categories2->GetData(), 2625), categoryBytes);
    EXPECT_EQ(Bytes(discounts2->GetData(), 2001), discountBytes);
    EXPECT_EQ(Bytes(discounts2->GetLists(), 10150), listBytes);
}

TEST_F(CatalogueCacheFiles, MissingDiversLoadsZerosAndSaveCreatesIt) {
    Fill(taxes->GetData(), Pattern(395, 1));
    Fill(discounts->GetData(), Pattern(2001, 3));
    Fill(discounts->GetLists(), Pattern(10150, 4));
    Fill(categories->GetData(), Pattern(2625, 2));
    taxes->Load();
    discounts->Load();
    categories->Load();
    EXPECT_EQ(Bytes(taxes->GetData(), 395), std::string(395, '\0'));
    EXPECT_EQ(Bytes(discounts->GetData(), 2001), std::string(2001, '\0'));
    EXPECT_EQ(Bytes(discounts->GetLists(), 10150), std::string(10150, '\0'));
    EXPECT_EQ(Bytes(categories->GetData(), 2625), std::string(2625, '\0'));

    const std::string taxBytes = Pattern(395, 5);
    Fill(taxes->GetData(), taxBytes);
    taxes->Save();
    const std::string file = Read("divers.dat");
    ASSERT_EQ(file.size(), 34103u);
    EXPECT_EQ(file.substr(20933, 395), taxBytes);
    EXPECT_EQ(file.substr(0, 20933), std::string(20933, '\0'));
    EXPECT_EQ(file.substr(21328), std::string(34103 - 21328, '\0'));
}

TEST_F(CatalogueCacheFiles, ShortDiversIsGrownBeforeASectionIsWritten) {
    // A file that ends inside the discount records: its bytes stay, the
    // sections behind its end land at their offsets, a load of a section past
    // the end reads zeros.
    const std::string head = Pattern(1000, 6);
    Write("divers.dat", head);
    Fill(taxes->GetData(), Pattern(395, 1));
    Fill(discounts->GetData(), Pattern(2001, 3));
    taxes->Load();
    discounts->Load();
    EXPECT_EQ(Bytes(taxes->GetData(), 395), std::string(395, '\0'));
    EXPECT_EQ(Bytes(discounts->GetData(), 1000), head);
    EXPECT_EQ(Bytes(discounts->GetData() + 1000, 1001), std::string(1001, '\0'));

    const std::string categoryBytes = Pattern(2625, 7);
    Fill(categories->GetData(), categoryBytes);
    categories->Save();
    const std::string file = Read("divers.dat");
    ASSERT_EQ(file.size(), 34103u);
    EXPECT_EQ(file.substr(0, 1000), head);
    EXPECT_EQ(file.substr(1000, 31478 - 1000), std::string(31478 - 1000, '\0'));
    EXPECT_EQ(file.substr(31478), categoryBytes);
}

// The popup and division tables keep their whole record array in a file.
TEST_F(CatalogueCacheFiles, WholeFileTablesRoundTripAtTheirSize) {
    auto popups = std::make_unique<CPopupTable>();
    auto divisions = std::make_unique<CDivisionTable>();
    struct Case {
        CRecordTable* table;
        CRecordTable* reloaded;
        const char* file;
        size_t size;
    };
    auto popups2 = std::make_unique<CPopupTable>();
    auto divisions2 = std::make_unique<CDivisionTable>();
    const Case cases[] = {{popups.get(), popups2.get(), "file1801.dat", 44040},
                          {divisions.get(), divisions2.get(), "file1100.dat", 13800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(static_cast<size_t>(c.table->GetDataSize()), c.size);
        // Missing: zeros.
        Fill(c.table->GetData(), Pattern(c.size, 8));
        c.table->Load();
        EXPECT_EQ(Bytes(c.table->GetData(), c.size), std::string(c.size, '\0'));
        // Save creates the file at its exact size; a reload is byte-identical.
        const std::string bytes = Pattern(c.size, 3);
        Fill(c.table->GetData(), bytes);
        c.table->Save();
        EXPECT_EQ(Read(c.file), bytes);
        c.reloaded->Load();
        EXPECT_EQ(Bytes(c.reloaded->GetData(), c.size), bytes);
        // A short file fills what it holds, a long one no more than the table.
        Write(c.file, bytes.substr(0, 100));
        c.reloaded->Load();
        EXPECT_EQ(Bytes(c.reloaded->GetData(), c.size),
                  bytes.substr(0, 100) + std::string(c.size - 100, '\0'));
        Write(c.file, bytes + "TRAILING");
        c.reloaded->Load();
        EXPECT_EQ(Bytes(c.reloaded->GetData(), c.size), bytes);
    }
}

} // namespace
