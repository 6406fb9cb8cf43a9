/*
 * Checks the byte layouts and decision rules on which the link to the server rests: padded block
 * sizes, request and reply headers, the window for taking over the server's time, and the address
 * file. Most tests build a record or call a rule directly and compare single bytes or table rows.
 * The AddressFileRead tests go further: they write a whole or cut tcpip.dat into a temporary
 * folder, point the data folders there and read back what a CServerLink made of it. The last test
 * covers the bounds checks of the byte record itself.
 */
#include <gtest/gtest.h>

#include "base/DataFiles.h"
#include "link/Protocol.h"
#include "link/ServerLink.h"
#include "support/TempDir.h"

#include <cstring>
#include <string>

// A count of zero or less sends nothing, and 1 to 499 are padded to 500. Above that the size is
// the count itself, not a multiple of 500: 501 stays 501.
TEST(BlockRule, WireSizeOfAField) {
    const struct {
        int32_t count, wire;
    } cases[] = {{-5, 0},    {0, 0},     {1, 500},   {20, 500},
                 {499, 500}, {500, 500}, {501, 501}, {10007, 10007}};
    for (const auto& c : cases)
        EXPECT_EQ(BlockWireSize(c.count), c.wire) << c.count;
}

TEST(RequestHeader, CarriesKeywordArgumentsAndNegatedStation) {
    CRequestHeader header;
    // Longer than the field, so that the cut shows: 49 characters are kept and byte 49 stays the
    // terminator.
    std::string keyword(60, 'Q');
    header.Build(keyword.c_str(), -1, 2, 5);
    char back[kKeywordFieldSize];
    header.GetKeyword(back);
    EXPECT_EQ(std::string(back), std::string(49, 'Q'));
    const uint8_t* b = header.Bytes();
    EXPECT_EQ(b[49], 0);
    // The first two arguments follow the keyword as 16-bit values, low byte first: -1 is FF FF and
    // 2 is 02 00. Byte 54 holds the negated station, 256 - 5 = 251 = 0xFB.
    EXPECT_EQ(b[50], 0xFF);
    EXPECT_EQ(b[51], 0xFF);
    EXPECT_EQ(b[52], 0x02);
    EXPECT_EQ(b[53], 0x00);
    EXPECT_EQ(b[54], 0xFB);
    EXPECT_EQ(header.GetStationNumber(), 5);
    // The header is reused on purpose: byte 8 still holds a Q from the first keyword unless Build
    // clears the field. Station 200 is beyond a signed byte, where it would read back as -56.
    header.Build("GETTIME", 0, 0, 200);
    EXPECT_EQ(header.GetStationNumber(), 200);
    EXPECT_EQ(header.Bytes()[8], 0); // the field behind a short keyword is zero
}

TEST(ReplyHeader, ChecksRunInTheirOrder) {
    const struct {
        int32_t access, version, flags;
        ReplyVerdict verdict;
    } cases[] = {
        {0, 600070, 0, ReplyVerdict::Accepted},     {2, 600070, 0, ReplyVerdict::Accepted},
        {1, 600070, 0, ReplyVerdict::AccessDenied}, {1, 600069, 0, ReplyVerdict::WrongVersion},
        {0, 600070, 3, ReplyVerdict::InvoiceDump},  {1, 600070, 1, ReplyVerdict::DiskShort},
        {0, 600070, 4, ReplyVerdict::Accepted},
    };
    // The rows with two faults fix the order: a wrong version wins over denied access, and so does
    // the disk flag. Access denies only at 1, since 2 is accepted, and flag value 4 changes
    // nothing.
    for (const auto& c : cases) {
        CReplyHeader reply;
        reply.SetAccess(c.access);
        reply.SetVersion(c.version);
        reply.SetFlags(c.flags);
        EXPECT_EQ(CheckReplyHeader(reply), c.verdict) << c.access << " " << c.flags;
    }
}

TEST(ClockWindow, MoreThanOneSecondAndAtMostTenYears) {
    // Late enough to be a real time, yet the largest offset still fits 32 bits: 1800000000 + 3651
    // x 86400 = 2115446400. The limit of 315360000 is 3650 days and is itself inside the window.
    const int32_t now = 1800000000;
    const struct {
        int64_t offset;
        bool applies;
    } cases[] = {{0, false},         {1, false},         {-1, false},
                 {2, true},          {-2, true},         {315360000, true},
                 {-315360000, true}, {315360001, false}, {3651LL * 86400, false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsServerTimeApplicable(static_cast<int32_t>(now + c.offset), now), c.applies)
            << c.offset;
}

TEST(ServerAddressFile, PortIsBigEndianAndAddressInNetworkOrder) {
    CServerAddressFile file;
    // High byte first: 0x13 x 256 + 0x89 = 4864 + 137 = 5001.
    file.Bytes()[103] = 0x13;
    file.Bytes()[104] = 0x89;
    EXPECT_EQ(file.GetPortHost(), 5001);
    file.SetAddress(10, 1, 2, 3);
    EXPECT_EQ(file.Bytes()[99], 10);
    EXPECT_EQ(file.Bytes()[102], 3);
    // Fills the name field with no terminator at all. The name read back must still end inside its
    // buffer, which leaves 98 characters.
    std::memset(file.Bytes(), 'h', kHostNameSize);
    char name[kHostNameSize];
    file.GetHostName(name);
    EXPECT_EQ(std::strlen(name), 98u);
}

class AddressFileRead : public ::testing::Test {
protected:
    void SetUp() override {
        std::u16string disk;
        for (char c : m_dir.Path() + "/")
            disk.push_back(static_cast<char16_t>(c));
        SetFolders(u"", disk.c_str(), u"");
    }
    // Writes only the first size bytes of the record, which lets a test cut the file in the middle
    // of a field.
    void WriteAddressFile(const CServerAddressFile& file, size_t size) {
        m_dir.WriteFile("tcpip.dat",
                        std::string(reinterpret_cast<const char*>(file.Bytes()), size));
    }
    CTempDir m_dir;
};

TEST_F(AddressFileRead, TakesAddressAndPortOfAFullFile) {
    CServerAddressFile file;
    // Names under .invalid never resolve, so the address checked below can only come from the
    // file's own bytes.
    file.SetHostName("unused.invalid");
    file.SetAddress(127, 0, 0, 9);
    file.SetPortHost(6123);
    WriteAddressFile(file, CServerAddressFile::kSize);
    CServerLink link;
    link.LocateServer(1);
    uint32_t net = link.GetServerAddressNet();
    // Compared as raw bytes, because the link hands out address and port in network order and a
    // comparison of numbers would depend on the host's byte order.
    EXPECT_EQ(std::memcmp(&net, file.Bytes() + 99, 4), 0);
    uint16_t port = link.GetServerPortNet();
    EXPECT_EQ(std::memcmp(&port, file.Bytes() + 103, 2), 0);
}

TEST_F(AddressFileRead, AShortFileLeavesNoUninitialisedAddressOrPort) {
    CServerAddressFile file;
    file.SetHostName("localhost");
    file.SetAddress(10, 9, 8, 7);
    file.SetPortHost(7000);
    // Cut inside the address: the name is resolved and the port stays 5001.
    WriteAddressFile(file, 101);
    CServerLink link;
    link.LocateServer(1);
    uint8_t address[4];
    uint32_t net = link.GetServerAddressNet();
    std::memcpy(address, &net, 4);
    // 101 bytes hold only the 10 and the 9 of the address, at 99 and 100. A first byte of 127
    // shows that this half was dropped and localhost resolved in its place.
    EXPECT_EQ(address[0], 127);
    uint16_t port = link.GetServerPortNet();
    uint8_t portBytes[2];
    std::memcpy(portBytes, &port, 2);
    EXPECT_EQ(portBytes[0] << 8 | portBytes[1], kDefaultServerPort);
    // Cut inside the port: the address is taken, the port stays as it was.
    WriteAddressFile(file, 104);
    // A new link, so that nothing found by the first one can pass for the result. 104 bytes hold
    // the whole address, 99 to 102, but one byte of the port.
    CServerLink second;
    second.LocateServer(1);
    net = second.GetServerAddressNet();
    std::memcpy(address, &net, 4);
    EXPECT_EQ(address[0], 10);
    port = second.GetServerPortNet();
    std::memcpy(portBytes, &port, 2);
    EXPECT_EQ(portBytes[0] << 8 | portBytes[1], kDefaultServerPort);
}

// A field offset computed from a negative index wraps to a huge value: such
// fields are outside the record, to read, write and copy, and the bytes
// around them stay as they were.
TEST(ByteRecordBounds, OffsetsThatWrapAreOutside) {
    // The record lies between two guards of a known pattern, so a write that strays to either side
    // shows up as a changed byte.
    struct Guarded {
        uint8_t before[8];
        CByteRecord<16> record;
        uint8_t after[8];
    } g;
    std::memset(static_cast<void*>(&g), 0x5A, sizeof g);
    const size_t minusOne = static_cast<size_t>(-1);
    // The wrapped offsets are the hard ones: adding the field's 4 bytes gives 3 and 1, which a
    // check of the sum against 16 would let through. 13 overruns the end by one byte, and 16
    // starts behind it.
    for (size_t offset : {minusOne, minusOne - 2, size_t{13}, size_t{16}}) {
        g.record.SetInt32(offset, 0x01020304);
        EXPECT_EQ(g.record.GetInt32(offset), 0) << offset;
        g.record.SetText(offset, 4, "abc");
        // Starts non-empty, so the empty result proves that a refused copy still writes a
        // terminator.
        char out[8] = "x";
        g.record.CopyText(offset, 4, out, sizeof out);
        EXPECT_STREQ(out, "") << offset;
        EXPECT_STREQ(g.record.TerminatedText(offset, 4), "") << offset;
    }
    g.record.SetUInt8(minusOne, 7);
    for (uint8_t b : g.before)
        EXPECT_EQ(b, 0x5A);
    for (uint8_t b : g.after)
        EXPECT_EQ(b, 0x5A);
    // The last field that fits is still read and written.
    g.record.SetInt32(12, 0x01020304);
    // 12 + 4 = 16 ends exactly at the record's end, so the check must not refuse it.
    EXPECT_EQ(g.record.GetInt32(12), 0x01020304);
}
