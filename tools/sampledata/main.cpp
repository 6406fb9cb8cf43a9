// quorin-sampledata DIR: writes the sample restaurant's share folder. DIR
// receives registry.ini (the terminal's registry file for this share), the
// station data folder station/ with every cache file as a complete download
// leaves it, and the logo and icons of wsdata/. The tables are built by the
// same sample builders that feed the test server and written by the tables'
// own Save operations, so a station that downloads from the test server ends
// with the same bytes. Two runs write identical files.
#include "base/DataFiles.h"
#include "billing/PaymentModeTable.h"
#include "catalogue/DiscountTable.h"
#include "catalogue/DivisionTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/KeyPageSet.h"
#include "catalogue/PopupTable.h"
#include "catalogue/PriceModeTable.h"
#include "catalogue/RemarkQuantityTable.h"
#include "catalogue/TaxCategoryTable.h"
#include "catalogue/TaxTable.h"
#include "data/IdStore.h"
#include "data/Settings.h"
#include "link/ByteRecord.h"
#include "link/Protocol.h"
#include "inventory/BarRecords.h"
#include "platform/Registry.h"
#include "sampledata/SampleBar.h"
#include "sampledata/SampleBilling.h"
#include "sampledata/SampleFloorPlans.h"
#include "sampledata/SampleItems.h"
#include "sampledata/SamplePricing.h"
#include "sampledata/SampleReference.h"
#include "sampledata/SampleStaff.h"
#include "sampledata/SampleTaxes.h"
#include "staff/EmployeeTable.h"
#include "tables/FloorPlanTable.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool MakeFolder(const std::string& path) {
    return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

bool WriteFile(const std::string& path, const void* bytes, size_t size) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return false;
    bool ok = std::fwrite(bytes, 1, size, out) == size;
    return std::fclose(out) == 0 && ok;
}

std::u16string Widen(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// An uncompressed 24-bit .bmp of width x height whose pixel (x, y), y from
// the top, is colour(x, y) as 0xRRGGBB.
template <typename Colour>
std::vector<uint8_t> MakeBmp(int32_t width, int32_t height, Colour colour) {
    const int32_t rowSize = (width * 3 + 3) & ~3;
    const int32_t pixelBytes = rowSize * height;
    CByteRecord<54> header;
    header.SetUInt8(0, 'B');
    header.SetUInt8(1, 'M');
    header.SetInt32(2, 54 + pixelBytes);
    header.SetInt32(10, 54);
    header.SetInt32(14, 40);
    header.SetInt32(18, width);
    header.SetInt32(22, height);
    header.SetUInt16(26, 1);
    header.SetUInt16(28, 24);
    header.SetInt32(34, pixelBytes);
    std::vector<uint8_t> file(header.Bytes(), header.Bytes() + 54);
    file.resize(static_cast<size_t>(54 + pixelBytes), 0);
    for (int32_t row = 0; row < height; ++row) {
        const int32_t y = height - 1 - row; // bottom-up rows
        uint8_t* out = file.data() + 54 + static_cast<size_t>(row) * rowSize;
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t rgb = colour(x, y);
            out[3 * x] = static_cast<uint8_t>(rgb & 0xFF);
            out[3 * x + 1] = static_cast<uint8_t>((rgb >> 8) & 0xFF);
            out[3 * x + 2] = static_cast<uint8_t>((rgb >> 16) & 0xFF);
        }
    }
    return file;
}

// The logo: a dark red plate with a light ring; the icons: a white corner
// (the transparent colour) and a coloured disc.
bool WriteImages(const std::string& share) {
    const std::string wsdata = share + "wsdata";
    if (!MakeFolder(wsdata) || !MakeFolder(wsdata + "/logo") || !MakeFolder(wsdata + "/win") ||
        !MakeFolder(wsdata + "/win/icons"))
        return false;
    auto ring = [](int32_t w, int32_t h) {
        return [w, h](int32_t x, int32_t y) -> uint32_t {
            const int32_t dx = 2 * x - w, dy = 2 * y - h;
            const int32_t d = dx * dx + dy * dy, r = h * h;
            return d < r && d > r / 2 ? 0xF0E0C0u : 0x801020u;
        };
    };
    const struct {
        const char* name;
        int32_t width, height;
    } logos[] = {{"logo.bmp", 120, 48}, {"logo1.bmp", 120, 48}, {"logohi.bmp", 200, 80}};
    for (const auto& logo : logos) {
        std::vector<uint8_t> bmp = MakeBmp(logo.width, logo.height, ring(logo.width, logo.height));
        if (!WriteFile(wsdata + "/logo/" + logo.name, bmp.data(), bmp.size()))
            return false;
    }
    const struct {
        const char* name;
        uint32_t colour;
    } icons[] = {{"cafe.bmp", 0x603010u}, {"vin.bmp", 0x900030u}, {"visa.bmp", 0x1030A0u}};
    for (const auto& icon : icons) {
        const uint32_t disc = icon.colour;
        std::vector<uint8_t> bmp = MakeBmp(32, 32, [disc](int32_t x, int32_t y) -> uint32_t {
            const int32_t dx = 2 * x - 31, dy = 2 * y - 31;
            return dx * dx + dy * dy < 28 * 28 ? disc : 0xFFFFFFu;
        });
        if (!WriteFile(wsdata + "/win/icons/" + icon.name, bmp.data(), bmp.size()))
            return false;
    }
    return true;
}

bool WriteRegistry(const std::string& share) {
    std::string text = "[HKEY_CURRENT_USER\\Software\\DravinQuorin]\n";
    text += "Disk=" + share + "\n";
    text += "Path=\n";
    text += "Directory=station\n";
    text += std::string(kSettingScannerDevice) + "=" + share + "scanner\n";
    text += std::string(kSettingLoginExitCode) + "=" + kDefaultLoginExitCode + "\n";
    return WriteFile(share + "registry.ini", text.data(), text.size());
}

// The stamps a complete download from the sample server leaves: the
// server's stamp for every table and for every chunk of the menus it sent;
// the spare stamp and the chunks of the menus it never sent stay -1.
void SetDownloadedStamps(CIdStore::Stamps& stamps) {
    stamps.settings = kSampleStamp;
    stamps.popups = kSampleStamp;
    stamps.menu = kSampleStamp;
    stamps.employees = kSampleStamp;
    stamps.payModes = kSampleStamp;
    for (int16_t& s : stamps.itemChunks)
        s = kSampleStamp;
    for (int16_t& s : stamps.employeeChunks)
        s = kSampleStamp;
    for (int32_t m = 0; m < kSampleMenuCount; ++m) {
        for (int16_t& s : stamps.positionChunks[m])
            s = kSampleStamp;
        for (int16_t& s : stamps.keyPageGroups[m])
            s = kSampleStamp;
    }
}

bool WriteStation() {
    const uint8_t station = static_cast<uint8_t>(kSampleStation);
    if (SaveCacheFile("file1.dat", &station, 1) == 0)
        return false;
    CServerAddressFile address;
    address.SetHostName("127.0.0.1");
    address.SetAddress(127, 0, 0, 1);
    address.SetPortHost(kDefaultServerPort);
    if (SaveCacheFile("tcpip.dat", address.Bytes(), CServerAddressFile::kSize) == 0)
        return false;
    CByteRecord<CIdStore::kPendingPaymentSize> pending;
    if (SaveCacheFile("trxpaym.dat", pending.Bytes(), CIdStore::kPendingPaymentSize) == 0)
        return false;

    CIdStore ids;
    SetDownloadedStamps(ids.GetStamps());
    CByteRecord<CIdStore::kIdsFileSize> idsFile;
    ids.EncodeIdsFile(idsFile);
    if (SaveCacheFile("ids.dat", idsFile.Bytes(), CIdStore::kIdsFileSize) == 0)
        return false;

    BuildSampleSettings(g_settings);
    g_settings.Save();
    BuildSampleItems(g_itemTable);
    g_itemTable.Save();
    BuildSamplePopups(g_popupTable);
    g_popupTable.Save();
    BuildSampleRemarkQuantities(g_remarkQuantityTable);
    g_remarkQuantityTable.Save();
    BuildSampleDivisions(g_divisionTable);
    g_divisionTable.Save();
    for (int32_t m = 0; m < kSampleMenuCount; ++m) {
        BuildSampleKeyPages(*g_keyPageSets[m]);
        g_keyPageSets[m]->Save();
    }
    BuildSampleStaff(g_employeeTable);
    g_employeeTable.Save();
    BuildSampleDiscounts(g_discountTable);
    BuildSamplePaymentModes(g_paymentModes);
    BuildSamplePriceModes(g_priceModeTable);
    BuildSampleTaxes(g_taxTable);
    BuildSampleTaxCategories(g_taxCategoryTable);
    g_discountTable.Save();
    g_paymentModes.Save();
    g_priceModeTable.Save();
    g_taxTable.Save();
    g_taxCategoryTable.Save();
    BuildSampleFloorPlans(g_floorPlans);
    return g_floorPlans.Save() != 0;
}

} // namespace

// The back-office folder of a sample server share, for the launcher: the two
// help files and a stand-in for the back-office program, a script that says
// where and with what it was started.
bool WriteBackOffice(const std::string& share) {
    const std::string folder = share + "/QuorinBO";
    static const char kHelp[] = "Sample help file of the back office.\n";
    static const char kHelpOne[] = "Sample second help file of the back office.\n";
    static const char kProgram[] =
        "#!/bin/sh\n"
        "# Stands in for the back-office program: says how it was started.\n"
        "printf 'QuorinBO.exe started in %s with:' \"$(pwd)\"\n"
        "printf ' %s' \"$@\"\n"
        "printf '\\n'\n";
    const std::string program = folder + "/QuorinBO.exe";
    return MakeFolder(share) && MakeFolder(folder) &&
           WriteFile(folder + "/quorinbo.chm", kHelp, sizeof kHelp - 1) &&
           WriteFile(folder + "/quorinbo1.chm", kHelpOne, sizeof kHelpOne - 1) &&
           WriteFile(program, kProgram, sizeof kProgram - 1) && chmod(program.c_str(), 0755) == 0;
}

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--backoffice") == 0 && argv[2][0] != 0) {
        if (!WriteBackOffice(argv[2])) {
            std::fprintf(stderr, "quorin-sampledata: cannot write the back office into %s\n",
                         argv[2]);
            return 1;
        }
        return 0;
    }
    if (argc != 2 || argv[1][0] == 0 || std::strcmp(argv[1], "--help") == 0) {
        std::fprintf(stderr, "usage: quorin-sampledata DIR\n"
                             "Writes the sample restaurant's share folder into DIR: registry.ini,\n"
                             "an empty print spool file93.dat, the station data folder station/\n"
                             "and the images of wsdata/.\n"
                             "usage: quorin-sampledata --backoffice DIR\n"
                             "Writes a back-office share for the launcher into DIR: QuorinBO/ with\n"
                             "the help files and a stand-in QuorinBO.exe.\n");
        return 2;
    }
    if (!MakeFolder(argv[1])) {
        std::fprintf(stderr, "quorin-sampledata: cannot make %s\n", argv[1]);
        return 1;
    }
    // The registry names the share by its absolute path, so that the
    // terminal finds it from any working folder.
    char resolved[PATH_MAX];
    if (realpath(argv[1], resolved) == nullptr) {
        std::fprintf(stderr, "quorin-sampledata: cannot resolve %s\n", argv[1]);
        return 1;
    }
    std::string share = resolved;
    if (share.back() != '/')
        share += '/';
    // The print spool in the common folder starts empty: the stations only
    // ever append to it.
    if (!MakeFolder(share + "station") || !WriteRegistry(share) || !WriteImages(share) ||
        !WriteFile(share + "file93.dat", "", 0)) {
        std::fprintf(stderr, "quorin-sampledata: cannot write into %s\n", share.c_str());
        return 1;
    }
    // The bar memory of section 1, as the back office writes it.
    std::vector<uint8_t> barMemory(kBarMemoryFileSize);
    BuildSampleBarMemory(barMemory.data());
    if (!MakeFolder(share + "BARBUFS") ||
        !WriteFile(share + "BARBUFS/1.BUF", barMemory.data(), barMemory.size())) {
        std::fprintf(stderr, "quorin-sampledata: cannot write into %s\n", share.c_str());
        return 1;
    }
    SetFolders(u"", Widen(share).c_str(), u"station");
    if (!WriteStation()) {
        std::fprintf(stderr, "quorin-sampledata: cannot write the station data folder\n");
        return 1;
    }
    return 0;
}
