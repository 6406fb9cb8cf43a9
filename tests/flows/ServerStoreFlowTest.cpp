// The test server's durable store, over the link as the terminal's requests
// reach it: what a terminal saved, settled, paid by card, counted or closed
// is found again by the next request, by another station and by a server
// restarted on the same data folder after a kill; readings and the drawer
// summary add up what was sold; what is closed once is refused the second
// time; the dispatch board's views follow the drivers' departures and
// arrivals.
#include "LinkFixture.h"

#include "base/DataFiles.h"
#include "billing/BillDataBlock.h"
#include "billing/BillWireRecord.h"
#include "catalogue/CountdownTable.h"
#include "delivery/Delivery.h"
#include "manager/DrawerRecords.h"
#include "manager/ReadingRecord.h"
#include "manager/StatisticsRecords.h"
#include "manager/TipRecords.h"
#include "order/OrderDocument.h"
#include "order/OrderWire.h"
#include "payments/EftRecords.h"
#include "payments/SmartCardRecords.h"
#include "sampledata/SampleBilling.h"
#include "sampledata/SampleCards.h"
#include "sampledata/SampleItems.h"
#include "sampledata/SampleOrders.h"
#include "sampledata/SamplePricing.h"
#include "sampledata/SampleReading.h"
#include "sampledata/SampleStaff.h"
#include "sampledata/SampleTaxes.h"
#include "staff/TimeCard.h"
#include "tables/ChangeVector.h"
#include "tables/VoidLogRecord.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int32_t kStation = 3;
constexpr int32_t kOtherStation = 4;

class ServerStoreFlow : public LinkFlow {
protected:
    std::string ControlPath() const { return m_share.Join("control.txt"); }

    void Start(const std::string& control = "") {
        std::ofstream(ControlPath(), std::ios::trunc) << control;
        ASSERT_TRUE(StartServer({"--control", ControlPath(), "--server-time", "1797264000"}));
        StartLink(kStation);
    }
    // The server killed at once, then started again on the same data folder.
    // A save has no reply: the echo answered first shows that the server,
    // which serves one request at a time, has done every request before it.
    void KillAndRestart() {
        Echo(*g_serverLink, "TESTECHO", 0, 0, Pattern(4));
        m_server.Kill();
        m_server.keepStore = true;
        ASSERT_TRUE(StartServer({"--control", ControlPath(), "--server-time", "1797264000"}));
        m_server.keepStore = false;
        StartLink(kStation);
    }
    void AsStation(int32_t station) { StartLink(station); }

    // Every byte the server left in the station data folder (the store and
    // its write-ahead log).
    std::string StoreBytes() const {
        std::string all;
        DIR* dir = opendir(m_share.Join("station").c_str());
        if (dir == nullptr)
            return all;
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.rfind("testserver-store", 0) != 0)
                continue;
            std::ifstream in(m_share.Join("station/" + name), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            all += bytes.str();
        }
        closedir(dir);
        return all;
    }

    // ----- Orders, as the terminal sends and opens them. -----
    static std::vector<uint8_t> Packed(COrderDocument& order) {
        std::vector<uint8_t> buffer(orderwire::kBufferSize);
        int32_t length = 0;
        order.PackOrder(buffer.data(), &length);
        buffer.resize(static_cast<size_t>(length));
        return buffer;
    }
    // The sample's two colas on table, its bill 0 numbered invoice and, with
    // the payments given (mode, amount), settled unless said otherwise;
    // dated time when given, opened at `opened` when given, with a tip line;
    // `edit` changes the order before it is packed.
    static std::vector<uint8_t> ColasOrder(int32_t table, int32_t invoice,
                                           const std::vector<std::pair<int, float>>& payments,
                                           bool settled = true, int32_t time = 0,
                                           int32_t opened = 0, uint8_t tipLine = 0,
                                           const std::function<void(COrderDocument&)>& edit = {}) {
        auto order = std::make_unique<COrderDocument>(true);
        BuildSampleColasOrder(*order);
        OrderDataRecord& d = order->LiveData();
        if (opened != 0)
            d.SetOpeningTime(opened);
        d.SetBillByte(0, OrderBillRecord::kTipLine, tipLine);
        d.SetInt16(OrderDataRecord::kOwnerEmployee, static_cast<int16_t>(kSampleCashier));
        d.SetBillInt32(0, OrderBillRecord::kInvoiceNumber, invoice);
        if (time != 0)
            d.SetBillInt32(0, OrderBillRecord::kTime, time);
        // A paid bill's seat is marked settled, as the settlement does.
        if (!payments.empty() && settled) {
            d.SetBillEntry(0, 0, 3001);
            d.SetBlockUsed(0, static_cast<int16_t>(d.GetBlockUsed(0) + 3000));
        }
        for (size_t s = 0; s < payments.size(); ++s) {
            d.SetBillByte(0, OrderBillRecord::kPaymentModes + s,
                          static_cast<uint8_t>(payments[s].first));
            d.SetBillFloat(0, OrderBillRecord::kPaymentAmounts + 4 * s, payments[s].second);
        }
        if (edit)
            edit(*order);
        std::vector<uint8_t> sent = Packed(*order);
        const int16_t number = static_cast<int16_t>(table);
        std::memcpy(sent.data() + 4, &number, 2);
        return sent;
    }
    void PutTable(int32_t table, const std::vector<uint8_t>& sent) {
        ASSERT_NE(g_serverLink->OpenRequest("PUTTABLEUNLOCK", static_cast<int16_t>(table),
                                            static_cast<int16_t>(kSampleCashier)),
                  0);
        const int32_t length = static_cast<int32_t>(sent.size());
        char message[orderwire::kMessageSize] = {};
        g_serverLink->SendBlock(&length, sizeof length);
        g_serverLink->SendBlock(sent.data(), length);
        g_serverLink->SendBlock(message, sizeof message);
        g_serverLink->CloseRequest();
    }
    // The received form of a table's order as "GETTABLE" answers it.
    std::vector<uint8_t> OpenedForm(int32_t table) {
        EXPECT_NE(g_serverLink->OpenRequest("GETTABLE", static_cast<int16_t>(table),
                                            static_cast<int16_t>(kSampleCashier)),
                  0);
        std::vector<uint8_t> countdowns(CCountdownTable::kDataSize);
        orderwire::ReplyWord word;
        int32_t length = 0;
        g_serverLink->ReceiveBlock(countdowns.data(), CCountdownTable::kDataSize);
        g_serverLink->ReceiveBlock(word.Bytes(), orderwire::ReplyWord::kSize);
        g_serverLink->ReceiveBlock(&length, sizeof length);
        std::vector<uint8_t> form(static_cast<size_t>(length));
        g_serverLink->ReceiveBlock(form.data(), length);
        g_serverLink->CloseRequest();
        EXPECT_TRUE(word.Is("TABLEOK"));
        return form;
    }
    // The line sections of a table's order, each as "seat:lines" or, with
    // quantities, "seat:q,q,..." (two decimals); "" for a table the server
    // holds nothing for.
    std::string OpenedSeats(int32_t table, bool quantities = false) {
        const std::vector<uint8_t> form = OpenedForm(table);
        const int32_t length = static_cast<int32_t>(form.size());
        std::string seats;
        for (int32_t p = orderwire::kReceivedHeaderSize;
             p + 5 <= length && form[static_cast<size_t>(p)] == orderwire::kLineTag;) {
            int16_t n = 0, block = 0;
            std::memcpy(&n, form.data() + p + 1, 2);
            std::memcpy(&block, form.data() + p + 3, 2);
            if (p + 1 + orderwire::LineSectionSize(n) > length)
                break;
            seats += (seats.empty() ? "" : " ") + std::to_string(block) + ":";
            if (!quantities)
                seats += std::to_string(n);
            for (int32_t i = 0; quantities && i < n; ++i) {
                float q = 0.0f;
                std::memcpy(&q, form.data() + p + 5 + 4 * n + 4 * i, 4);
                char text[16];
                std::snprintf(text, sizeof text, "%s%.2f", i == 0 ? "" : ",",
                              static_cast<double>(q));
                seats += text;
            }
            p += 1 + orderwire::LineSectionSize(n);
        }
        return seats;
    }
    int32_t NextInvoiceNumber() {
        EXPECT_NE(g_serverLink->OpenRequest("NUMEROFACTURES", 1, 0), 0);
        int32_t number = 0;
        g_serverLink->ReceiveBlock(&number, sizeof number);
        g_serverLink->CloseRequest();
        return number;
    }
    // "GETTABLEBYFACTURE": the reply word, and the record when closed.
    std::string InvoiceWord(int32_t invoice, BillWireRecord* record) {
        EXPECT_NE(
            g_serverLink->OpenRequest("GETTABLEBYFACTURE", 0, static_cast<int16_t>(kSampleCashier)),
            0);
        g_serverLink->SendBlock(&invoice, sizeof invoice);
        orderwire::ReplyWord word;
        g_serverLink->ReceiveBlock(word.Bytes(), orderwire::ReplyWord::kSize);
        if (word.Is("TABLECLOSED"))
            g_serverLink->ReceiveBlock(record->Bytes(), BillWireRecord::kSize);
        g_serverLink->CloseRequest();
        return std::string(reinterpret_cast<const char*>(word.Bytes()),
                           strnlen(reinterpret_cast<const char*>(word.Bytes()), 20));
    }
    // "GET50LASTINVOICES": the invoice numbers with what each was paid.
    std::vector<std::pair<int32_t, float>> LastInvoices() {
        EXPECT_NE(g_serverLink->OpenRequest("GET50LASTINVOICES", 0, 0), 0);
        int16_t count = 0;
        int32_t numbers[50] = {};
        float amounts[50] = {};
        uint8_t rest[4] = {};
        g_serverLink->ReceiveBlock(&count, sizeof count);
        g_serverLink->ReceiveBlock(numbers, sizeof numbers);
        g_serverLink->ReceiveBlock(amounts, sizeof amounts);
        g_serverLink->ReceiveBlock(rest, sizeof rest);
        g_serverLink->CloseRequest();
        std::vector<std::pair<int32_t, float>> out;
        for (int32_t i = 0; i < count && i < 50; ++i)
            out.push_back({numbers[i], amounts[i]});
        return out;
    }

    // ----- Readings, drawers, the day. -----
    // "READING" of kind for employee (kinds 0, 1, 2, 7) or the whole house.
    int16_t Reading(int32_t kind, int32_t employee, ReadingRecord* reading) {
        EXPECT_NE(g_serverLink->OpenRequest("READING", static_cast<int16_t>(kind),
                                            static_cast<int16_t>(employee)),
                  0);
        const uint8_t back = 0, by = static_cast<uint8_t>(employee), shifts = 0;
        const int16_t who = static_cast<int16_t>(employee);
        const int32_t value = 0;
        g_serverLink->SendBlock(&back, 1);
        g_serverLink->SendBlock(&who, 2);
        g_serverLink->SendBlock(&by, 1);
        g_serverLink->SendBlock(&value, 4);
        g_serverLink->SendBlock(&value, 4);
        g_serverLink->SendBlock(&shifts, 1);
        int16_t status = 0;
        g_serverLink->ReceiveBlock(&status, sizeof status);
        if (status != -99) {
            ReadingTotalsRecord totals;
            g_serverLink->ReceiveBlock(reading->Bytes(), ReadingRecord::kSize);
            g_serverLink->ReceiveBlock(totals.Bytes(), ReadingTotalsRecord::kSize);
        }
        g_serverLink->CloseRequest();
        return status;
    }
    void BigReading(CByteRecord<180355>* record) {
        ASSERT_NE(g_serverLink->OpenRequest("BIGREADING", 0, 0), 0);
        g_serverLink->ReceiveBlock(record->Bytes(), 180355);
        g_serverLink->CloseRequest();
    }
    void StartDrawer(int32_t drawer, int32_t employee, double amount) {
        ASSERT_NE(g_serverLink->OpenRequest("SETDRAWER", static_cast<int16_t>(drawer),
                                            static_cast<int16_t>(employee)),
                  0);
        g_serverLink->SendBlock(&amount, sizeof amount);
        g_serverLink->CloseRequest();
    }
    DrawerSummaryRecord DrawerSummary(int32_t employee) {
        DrawerSummaryRecord summary;
        EXPECT_NE(g_serverLink->OpenRequest("VOIRDEPOT", 0, static_cast<int16_t>(employee)), 0);
        g_serverLink->ReceiveBlock(summary.Bytes(), DrawerSummaryRecord::kSize);
        g_serverLink->CloseRequest();
        return summary;
    }
    // A drawer close ("PRISEDEPOT" with -1): the deposit number answered.
    int32_t CloseDrawer(int32_t employee, double counted) {
        DepositRecord record;
        record.SetDouble(180, counted);
        EXPECT_NE(g_serverLink->OpenRequest("PRISEDEPOT", static_cast<int16_t>(employee), -1), 0);
        g_serverLink->SendBlock(record.Bytes(), DepositRecord::kSize);
        int32_t number = -1;
        g_serverLink->ReceiveBlock(&number, sizeof number);
        g_serverLink->CloseRequest();
        return number;
    }
    // "GETDEPOSIT": whether deposit number is recorded.
    bool DepositFound(int32_t number) {
        EXPECT_NE(g_serverLink->OpenRequest("GETDEPOSIT", 0, 0), 0);
        g_serverLink->SendBlock(&number, sizeof number);
        int16_t status = 0;
        DepositRecord record;
        g_serverLink->ReceiveBlock(&status, sizeof status);
        g_serverLink->ReceiveBlock(record.Bytes(), DepositRecord::kSize);
        g_serverLink->CloseRequest();
        return status == 1;
    }
    // A closed bill sent whole: "PUTCLOSEDTABLE", or a recalled one sent
    // back with "PUTINVOICE" and its cursor.
    void SendClosedBill(const BillWireRecord& record, const int32_t* cursor = nullptr) {
        ASSERT_NE(g_serverLink->OpenRequest(cursor != nullptr ? "PUTINVOICE" : "PUTCLOSEDTABLE", 0,
                                            static_cast<int16_t>(kSampleCashier)),
                  0);
        if (cursor != nullptr)
            g_serverLink->SendBlock(cursor, sizeof *cursor);
        g_serverLink->SendBlock(record.Bytes(), BillWireRecord::kSize);
        g_serverLink->CloseRequest();
    }
    // "AJOUTEFACTURE" of a paid-in for employee: its slots (mode, amount).
    void PaidIn(int32_t employee, const std::vector<std::pair<int, float>>& slots) {
        auto block = std::make_unique<BillDataBlock>();
        block->SetBillNumber(NextInvoiceNumber());
        for (size_t s = 0; s < slots.size(); ++s) {
            block->SetPaymentMode(static_cast<int32_t>(s), static_cast<uint8_t>(slots[s].first));
            block->SetPaymentAmount(static_cast<int32_t>(s), slots[s].second);
        }
        ASSERT_NE(g_serverLink->OpenRequest("AJOUTEFACTURE", 0, static_cast<int16_t>(employee)), 0);
        g_serverLink->SendBlock(block->Bytes(), BillDataBlock::kSize);
        uint8_t status = 255;
        g_serverLink->ReceiveBlock(&status, sizeof status);
        g_serverLink->CloseRequest();
        EXPECT_EQ(status, 0);
    }
    // "TRANSFERPAYMENT" with header words a and b, as the terminal sends it.
    void TransferPayment(int16_t a, int16_t b, int from, int to, float amount) {
        ASSERT_NE(g_serverLink->OpenRequest("TRANSFERPAYMENT", a, b), 0);
        const uint8_t modes[2] = {static_cast<uint8_t>(from), static_cast<uint8_t>(to)};
        const float tip = 0;
        const uint8_t by = static_cast<uint8_t>(kSampleManager);
        const int32_t extra = 0;
        g_serverLink->SendBlock(&modes[0], 1);
        g_serverLink->SendBlock(&modes[1], 1);
        g_serverLink->SendBlock(&amount, sizeof amount);
        g_serverLink->SendBlock(&tip, sizeof tip);
        g_serverLink->SendBlock(&by, sizeof by);
        g_serverLink->SendBlock(&extra, sizeof extra);
        g_serverLink->CloseRequest();
    }
    int32_t Int32Request(const char* keyword) {
        EXPECT_NE(g_serverLink->OpenRequest(keyword, 0, 0), 0);
        int32_t value = 0;
        g_serverLink->ReceiveBlock(&value, sizeof value);
        g_serverLink->CloseRequest();
        return value;
    }
    // The end of day's result once it is no longer running.
    int16_t CloseResult() {
        int16_t status = -1;
        for (int32_t polls = 0; polls < 10 && status == -1; ++polls) {
            EXPECT_NE(g_serverLink->OpenRequest("GETCLOSETHEDAYRESULT", 0, 0), 0);
            uint8_t open[200] = {};
            g_serverLink->ReceiveBlock(&status, sizeof status);
            g_serverLink->ReceiveBlock(open, sizeof open);
            g_serverLink->CloseRequest();
        }
        return status;
    }
    void EmptyRequest(const char* keyword) {
        ASSERT_NE(g_serverLink->OpenRequest(keyword, 0, 0), 0);
        g_serverLink->CloseRequest();
    }

    // ----- Card payments. -----
    // "EFTQUERY" of a purchase: the reply as the terminal unscrambles it.
    EftReplyRecord Purchase(const char* card, double amount, int32_t bill) {
        EftRequestRecord request;
        request.SetInt32(EftRequestRecord::kOperation, 1);
        request.SetText(EftRequestRecord::kCardText, EftRequestRecord::kCardTextSize, card);
        request.SetDouble(EftRequestRecord::kAmount, amount);
        request.SetDouble(EftRequestRecord::kAmountAgain, amount);
        request.SetInt32(EftRequestRecord::kBillNumber, bill);
        request.SetInt32(EftRequestRecord::kEmployee, kSampleCashier);
        request.SetInt32(EftRequestRecord::kPaymentMode, kSampleModeCard);
        ScrambleBytes(request.Bytes(), EftRequestRecord::kSize);
        EftReplyRecord reply;
        EXPECT_NE(g_serverLink->OpenRequest("EFTQUERY", 0, 0), 0);
        g_serverLink->SendBlock(request.Bytes(), EftRequestRecord::kSize);
        g_serverLink->ReceiveBlock(reply.Bytes(), EftReplyRecord::kSize);
        g_serverLink->CloseRequest();
        UnscrambleBytes(reply.Bytes(), EftReplyRecord::kSize);
        return reply;
    }
    EftReplyRecord Poll(int32_t id) {
        EftReplyRecord reply;
        EXPECT_NE(g_serverLink->OpenRequest("GETEFTRESULT", 0, 0), 0);
        g_serverLink->SendBlock(&id, sizeof id);
        g_serverLink->ReceiveBlock(reply.Bytes(), EftReplyRecord::kSize);
        g_serverLink->CloseRequest();
        UnscrambleBytes(reply.Bytes(), EftReplyRecord::kSize);
        return reply;
    }
    // "SMARTCARDCHARGEQUERY" of operation op on the card, and a poll of it.
    SmartCardReplyRecord CardQuery(int32_t op, const char* card, double amount,
                                   const char* reference = "") {
        SmartCardRequestRecord request;
        request.SetInt32(SmartCardRequestRecord::kOperation, op);
        request.SetText(SmartCardRequestRecord::kCardText, SmartCardRequestRecord::kCardTextSize,
                        card);
        request.SetDouble(SmartCardRequestRecord::kAmount, amount);
        request.SetText(SmartCardRequestRecord::kReference, SmartCardRequestRecord::kReferenceSize,
                        reference);
        ScrambleBytes(request.Bytes(), SmartCardRequestRecord::kSize);
        EXPECT_NE(g_serverLink->OpenRequest("SMARTCARDCHARGEQUERY", 0, 0), 0);
        g_serverLink->SendBlock(request.Bytes(), SmartCardRequestRecord::kSize);
        return CardReply();
    }
    SmartCardReplyRecord CardPoll(int32_t id) {
        EXPECT_NE(g_serverLink->OpenRequest("GETSMARTCARDCHARGERESULT", 0, 0), 0);
        g_serverLink->SendBlock(&id, sizeof id);
        return CardReply();
    }
    SmartCardReplyRecord CardReply() {
        SmartCardReplyRecord reply;
        g_serverLink->ReceiveBlock(reply.Bytes(), SmartCardReplyRecord::kSize);
        UnscrambleBytes(reply.Bytes(), SmartCardReplyRecord::kSize);
        const int32_t length = reply.GetInt32(SmartCardReplyRecord::kTextLength);
        if (reply.GetInt32(SmartCardReplyRecord::kTextFollows) != 0 && length > 0) {
            std::vector<char> text(static_cast<size_t>(length));
            g_serverLink->ReceiveBlock(text.data(), length);
        }
        g_serverLink->CloseRequest();
        return reply;
    }
    // The final answer of an operation: its query, then its polls.
    SmartCardReplyRecord CardFinal(int32_t op, const char* card, double amount,
                                   const char* reference = "") {
        SmartCardReplyRecord reply = CardQuery(op, card, amount, reference);
        for (int32_t polls = 0; polls < 5 && reply.GetInt16(SmartCardReplyRecord::kStatus) == 0;
             ++polls)
            reply = CardPoll(reply.GetInt32(SmartCardReplyRecord::kRequestId));
        return reply;
    }
    double GiftBalance(const char* card) {
        return CardFinal(8, card, 0).GetDouble(SmartCardReplyRecord::kGiftBalance);
    }

    // "GETEFTTRX": whether the server keeps the transaction, and it.
    bool StoredTransaction(int32_t id, EftReplyRecord* stored) {
        EXPECT_NE(g_serverLink->OpenRequest("GETEFTTRX", 0, 0), 0);
        int32_t found = 0;
        g_serverLink->SendBlock(&id, sizeof id);
        g_serverLink->ReceiveBlock(&found, sizeof found);
        g_serverLink->ReceiveBlock(stored->Bytes(), EftReplyRecord::kSize);
        g_serverLink->CloseRequest();
        UnscrambleBytes(stored->Bytes(), EftReplyRecord::kSize);
        return found == 1;
    }
};

std::string CardOf(const EftReplyRecord& record) {
    char text[EftReplyRecord::kCardTextSize + 1] = {};
    record.CopyText(EftReplyRecord::kCardText, EftReplyRecord::kCardTextSize, text, sizeof text);
    return text;
}

} // namespace

TEST_F(ServerStoreFlow, CardPaymentPollingAcrossAKillIsFoundAndApprovedOnce) {
    Start("eft_polls 3\neft_first_id 70\n");
    const EftReplyRecord first = Purchase("4111111111111111=2812", 30.02, 6001);
    const int32_t id = first.GetRequestId();
    ASSERT_EQ(id, 70);
    EXPECT_EQ(first.GetInt16(EftReplyRecord::kStatus), 0); // still running
    EXPECT_EQ(Poll(id).GetInt16(EftReplyRecord::kStatus), 0);

    KillAndRestart();
    // The poll in flight goes on where it was: one more running answer,
    // then the approval, once.
    EXPECT_EQ(Poll(id).GetInt16(EftReplyRecord::kStatus), 0);
    const EftReplyRecord approved = Poll(id);
    EXPECT_EQ(approved.GetInt16(EftReplyRecord::kStatus), 1);
    EXPECT_EQ(approved.GetUInt8(EftReplyRecord::kRefused), 0);
    EXPECT_DOUBLE_EQ(approved.GetDouble(EftReplyRecord::kAmount), 30.02);
    // A poll after the final answer knows nothing more: no second approval.
    EXPECT_EQ(Poll(id).GetUInt8(EftReplyRecord::kRefused), 1);
    // The next purchase takes the next id, not one handed out before.
    EXPECT_EQ(Purchase("4111111111111111=2812", 1.00, 6002).GetRequestId(), 71);

    KillAndRestart();
    EftReplyRecord stored;
    ASSERT_TRUE(StoredTransaction(id, &stored));
    EXPECT_DOUBLE_EQ(stored.GetDouble(EftReplyRecord::kAmount), 30.02);
    EXPECT_EQ(stored.GetInt32(EftReplyRecord::kBillNumber), 6001);
    // The file keeps the card's last four digits and nothing after them.
    EXPECT_EQ(CardOf(stored), "************1111");
    const std::string file = StoreBytes();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.find("4111111111111111"), std::string::npos);
    EXPECT_EQ(file.find("2812"), std::string::npos);
}

TEST_F(ServerStoreFlow, GiftCardPaymentAcrossAKillIsTakenOnceAndVoidedAfterAnother) {
    Start("sc_polls 1\nsc_first_id 40\n");
    EXPECT_DOUBLE_EQ(GiftBalance(kSampleGiftCard), kSampleGiftBalance);
    const SmartCardReplyRecord running = CardQuery(3, kSampleGiftCard, 12.50);
    const int32_t id = running.GetInt32(SmartCardReplyRecord::kRequestId);
    EXPECT_EQ(running.GetInt16(SmartCardReplyRecord::kStatus), 0);

    KillAndRestart();
    const SmartCardReplyRecord paid = CardPoll(id);
    EXPECT_EQ(paid.GetInt16(SmartCardReplyRecord::kStatus), 1);
    EXPECT_EQ(paid.GetUInt8(SmartCardReplyRecord::kDeclined), 0);
    // A poll after the final answer takes nothing more from the card.
    EXPECT_EQ(CardPoll(id).GetUInt8(SmartCardReplyRecord::kDeclined), 1);
    EXPECT_DOUBLE_EQ(GiftBalance(kSampleGiftCard), kSampleGiftBalance - 12.50);

    // After another kill the payment is still known, and its void gives the
    // amount back to the card.
    KillAndRestart();
    EXPECT_EQ(CardFinal(7, kSampleGiftCard, 0, std::to_string(id).c_str())
                  .GetUInt8(SmartCardReplyRecord::kDeclined),
              0);
    EXPECT_DOUBLE_EQ(GiftBalance(kSampleGiftCard), kSampleGiftBalance);
    EXPECT_EQ(StoreBytes().find(kSampleGiftCard), std::string::npos);
}

TEST_F(ServerStoreFlow, SettledTableIsRecalledReprintedReadAndVoidedAcrossKills) {
    Start();
    const int32_t invoice = NextInvoiceNumber();
    EXPECT_EQ(invoice, kSampleNextInvoice);
    const int32_t table = kSampleColasTable;
    // 10.00 cash and 20.02 by card; saved twice, as a settlement does when
    // the table is left and saved again.
    const std::vector<uint8_t> settled =
        ColasOrder(table, invoice, {{kSampleModeCash, 10.00f}, {kSampleModeCard, 20.02f}});
    PutTable(table, settled);
    PutTable(table, settled);

    KillAndRestart();
    // Numbers handed out before the kill are not handed out again.
    EXPECT_EQ(NextInvoiceNumber(), invoice + 1);
    BillWireRecord record;
    ASSERT_EQ(InvoiceWord(invoice, &record), "TABLECLOSED");
    EXPECT_EQ(record.GetBillNumber(), invoice);
    EXPECT_EQ(record.GetInt16(BillWireRecord::kTableNumber), table);
    EXPECT_EQ(record.GetUInt8(BillWireRecord::kPaymentMode), kSampleModeCash);
    EXPECT_FLOAT_EQ(record.GetFloat(BillWireRecord::kPaymentAmount), 10.00f);
    EXPECT_EQ(record.GetUInt8(BillWireRecord::kPaymentMode + 1), kSampleModeCard);
    EXPECT_FLOAT_EQ(record.GetFloat(BillWireRecord::kPaymentAmount + 4), 20.02f);
    // The two colas at their 3.00 each.
    EXPECT_FLOAT_EQ(record.GetFloat(BillWireRecord::kSubtotal), 6.00f);
    const auto last = LastInvoices();
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last[0].first, invoice);
    EXPECT_NEAR(last[0].second, 30.02f, 0.001f);
    // An invoice never sent is still not found.
    EXPECT_EQ(InvoiceWord(invoice + 50, &record), "");
    // The recall loop walks to it after the sample's, last in the list.
    ASSERT_NE(g_serverLink->OpenRequest("GETORDERCHRONO", 0, 0), 0);
    int32_t position = -1;
    g_serverLink->SendBlock(&invoice, sizeof invoice);
    g_serverLink->ReceiveBlock(&position, sizeof position);
    g_serverLink->CloseRequest();
    EXPECT_EQ(position, kSampleClosedInvoiceCount);
    ASSERT_NE(g_serverLink->OpenRequest("GETINVOICE", 0, kSampleCashier), 0);
    const int32_t cursor = 999999999; // the latest
    int16_t status = 0;
    g_serverLink->SendBlock(&cursor, sizeof cursor);
    g_serverLink->ReceiveBlock(&status, sizeof status);
    ASSERT_EQ(status, 1);
    g_serverLink->ReceiveBlock(record.Bytes(), BillWireRecord::kSize);
    g_serverLink->CloseRequest();
    EXPECT_EQ(record.GetBillNumber(), invoice);
    EXPECT_EQ(record.GetUInt8(BillWireRecord::kLastInList), 1);
    // A reprint is counted on the kept invoice.
    const uint8_t copies = record.GetUInt8(BillWireRecord::kCopyCount);
    ASSERT_NE(g_serverLink->OpenRequest("INCREASECOPIECLOSEDFACTURE", 0, 0), 0);
    g_serverLink->SendBlock(&invoice, sizeof invoice);
    g_serverLink->CloseRequest();
    ASSERT_EQ(InvoiceWord(invoice, &record), "TABLECLOSED");
    EXPECT_EQ(record.GetUInt8(BillWireRecord::kCopyCount), copies + 1);

    // The shift and the day count the bill once, on top of the sample's.
    ReadingRecord reading;
    for (const auto& [kind, employee] : {std::pair<int, int>{0, kSampleCashier}, {3, 0}}) {
        SCOPED_TRACE(kind);
        ASSERT_EQ(Reading(kind, employee, &reading), 0);
        EXPECT_NEAR(reading.GetModeAmount(kSampleModeCash), kSampleReadingCash + 10.00, 0.005);
        EXPECT_NEAR(reading.GetModeAmount(kSampleModeCard), kSampleReadingCard + 20.02, 0.005);
        EXPECT_NEAR(reading.GetTotal(), kSampleReadingCash + kSampleReadingCard + 30.02, 0.005);
        EXPECT_EQ(reading.GetModeCount(kSampleModeCard), 3);
    }
    // Another employee's shift sold nothing of it.
    ASSERT_EQ(Reading(0, kSampleWaiter, &reading), 0);
    EXPECT_NEAR(reading.GetTotal(), kSampleReadingCash + kSampleReadingCard, 0.005);

    // The recalled invoice voided, sent back without its payments: it is
    // kept so, and the day's reading no longer counts it.
    ASSERT_EQ(InvoiceWord(invoice, &record), "TABLECLOSED");
    for (int32_t s = 0; s < 5; ++s)
        record.SetFloat(BillWireRecord::kPaymentAmount + 4 * static_cast<size_t>(s), 0.0f);
    SendClosedBill(record, &position);
    KillAndRestart();
    ASSERT_EQ(InvoiceWord(invoice, &record), "TABLECLOSED");
    EXPECT_FLOAT_EQ(record.GetFloat(BillWireRecord::kPaymentAmount + 4), 0.0f);
    ASSERT_EQ(Reading(3, 0, &reading), 0);
    EXPECT_NEAR(reading.GetTotal(), kSampleReadingCash + kSampleReadingCard, 0.005);
}

TEST_F(ServerStoreFlow, PaymentsCountWhenTakenAndLeaveWhenVoided) {
    Start();
    const int32_t invoice = NextInvoiceNumber();
    const int32_t table = kSampleColasTable;
    ReadingRecord reading;
    // A payment taken on a bill left open counts, but the bill is no
    // closed invoice yet.
    PutTable(table, ColasOrder(table, invoice, {{kSampleModeCash, 4.00f}}, false));
    ASSERT_EQ(Reading(3, 0, &reading), 0);
    EXPECT_NEAR(reading.GetTotal(), kSampleReadingCash + kSampleReadingCard + 4.00, 0.005);
    BillWireRecord record;
    EXPECT_EQ(InvoiceWord(invoice, &record), "");
    // The payment voided: the same bill saved without it.
    PutTable(table, ColasOrder(table, invoice, {}));
    ASSERT_EQ(Reading(3, 0, &reading), 0);
    EXPECT_NEAR(reading.GetTotal(), kSampleReadingCash + kSampleReadingCard, 0.005);
}

TEST_F(ServerStoreFlow, DrawerSummaryTakesTheEmployeesSalesSinceItsStart) {
    Start();
    // A sale before the drawer is started is not in it.
    PutTable(kSampleColasTable,
             ColasOrder(kSampleColasTable, NextInvoiceNumber(), {{kSampleModeCash, 5.00f}}));
    StartDrawer(1, kSampleCashier, 120.35);
    PutTable(116, ColasOrder(116, NextInvoiceNumber(),
                             {{kSampleModeCash, 10.00f}, {kSampleModeCard, 20.02f}}));
    PutTable(117, ColasOrder(117, NextInvoiceNumber(), {{kSampleModeCash, 2.50f}}));

    KillAndRestart();
    const DrawerSummaryRecord summary = DrawerSummary(kSampleCashier);
    EXPECT_EQ(summary.GetUInt8(DrawerSummaryRecord::kDrawerOpen), 1);
    EXPECT_DOUBLE_EQ(summary.GetDouble(DrawerSummaryRecord::kStartAmount), 120.35);
    EXPECT_NEAR(summary.GetDouble(DrawerSummaryRecord::kModeAmounts + 8 * kSampleModeCash), 12.50,
                0.005);
    EXPECT_NEAR(summary.GetDouble(DrawerSummaryRecord::kModeAmounts + 8 * kSampleModeCard), 20.02,
                0.005);
}

// Cash counts net of the change given back, in the drawer summary and in
// the shift's reading, when the last payment's mode gives change; a card
// paid beyond the bill keeps its whole amount. The invoice keeps what was
// handed over. The colas' bill is 6.93 (6.00 and its taxes 0.30 and 0.63);
// the soups' closed bill 22.42.
TEST_F(ServerStoreFlow, CashCountsNetOfTheChangeGivenBack) {
    Start();
    StartDrawer(1, kSampleCashier, 100.00);
    ReadingRecord before;
    ASSERT_EQ(Reading(1, kSampleCashier, &before), 0);
    struct Case {
        const char* what;
        std::vector<std::pair<int, float>> paid;
        std::vector<std::pair<int, float>> counted;
    };
    const Case cases[] = {
        {"cash with change", {{kSampleModeCash, 20.00f}}, {{kSampleModeCash, 6.93f}}},
        {"card, then cash with change",
         {{kSampleModeCard, 5.00f}, {kSampleModeCash, 10.00f}},
         {{kSampleModeCard, 5.00f}, {kSampleModeCash, 1.93f}}},
        {"cash, then a card beyond the bill",
         {{kSampleModeCash, 5.00f}, {kSampleModeCard, 8.00f}},
         {{kSampleModeCash, 5.00f}, {kSampleModeCard, 8.00f}}},
        {"cash short of the bill", {{kSampleModeCash, 4.00f}}, {{kSampleModeCash, 4.00f}}},
        {"closed bill in cash with change",
         {{kSampleModeCash, 50.00f}},
         {{kSampleModeCash, 22.42f}}},
    };
    std::vector<int32_t> invoices;
    int32_t table = 116;
    for (const Case& c : cases) {
        invoices.push_back(NextInvoiceNumber());
        if (std::string(c.what).rfind("closed bill", 0) == 0) {
            auto soups = std::make_unique<BillWireRecord>();
            soups->SetInt32(BillWireRecord::kBillNumber, invoices.back());
            soups->SetInt16(BillWireRecord::kEmployee, static_cast<int16_t>(kSampleCashier));
            soups->SetUInt8(BillWireRecord::kPaymentMode, static_cast<uint8_t>(c.paid[0].first));
            soups->SetFloat(BillWireRecord::kPaymentAmount, c.paid[0].second);
            soups->SetUInt16(BillWireRecord::kLineItemId, kSampleItemSoup);
            soups->SetFloat(BillWireRecord::kLineQuantity, 3.0f);
            soups->SetFloat(BillWireRecord::kLineAmount, 19.50f);
            soups->SetFloat(BillWireRecord::kSubtotal, 19.50f);
            soups->SetFloat(BillWireRecord::kTaxAmount, 0.98f);
            soups->SetFloat(BillWireRecord::kTaxAmount + 4, 1.94f);
            SendClosedBill(*soups);
        } else {
            PutTable(table, ColasOrder(table, invoices.back(), c.paid));
            ++table;
        }
    }

    KillAndRestart();
    ReadingRecord reading;
    ASSERT_EQ(Reading(1, kSampleCashier, &reading), 0);
    const DrawerSummaryRecord summary = DrawerSummary(kSampleCashier);
    double cash = 0, card = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        std::vector<std::pair<int, float>> read;
        for (int32_t p = 0; p < reading.GetPaymentCount(); ++p) {
            const ReadingPaymentEntry e = reading.GetPayment(p);
            if (e.reference == invoices[i])
                read.push_back({e.mode, e.amount});
        }
        ASSERT_EQ(read.size(), cases[i].counted.size());
        for (size_t k = 0; k < read.size(); ++k) {
            EXPECT_EQ(read[k].first, cases[i].counted[k].first);
            EXPECT_NEAR(read[k].second, cases[i].counted[k].second, 0.001);
            (read[k].first == kSampleModeCash ? cash : card) += cases[i].counted[k].second;
        }
    }
    EXPECT_NEAR(summary.GetDouble(DrawerSummaryRecord::kModeAmounts + 8 * kSampleModeCash), cash,
                0.005);
    EXPECT_NEAR(summary.GetDouble(DrawerSummaryRecord::kModeAmounts + 8 * kSampleModeCard), card,
                0.005);
    EXPECT_NEAR(reading.GetModeAmount(kSampleModeCash) - before.GetModeAmount(kSampleModeCash),
                cash, 0.005);
    EXPECT_NEAR(reading.GetTotal() - before.GetTotal(), cash + card, 0.005);
    // The invoice of the first keeps the 20.00 handed over.
    BillWireRecord record;
    ASSERT_EQ(InvoiceWord(invoices[0], &record), "TABLECLOSED");
    EXPECT_FLOAT_EQ(record.GetFloat(BillWireRecord::kPaymentAmount), 20.00f);
}

// A table's invoice and the sales read from it are priced as the terminal's
// bill is: at the bill's price level, else the order's, and a popup's
// answers at what the popup charges for them. The sample's level 1
// (terrace) costs 0.50 more an item; its steak's side popup gives its first
// answer free and charges 1.00 at least for its answers.
TEST_F(ServerStoreFlow, TablesInvoiceIsPricedAsTheTerminalsBill) {
    Start();
    ReadingRecord before;
    ASSERT_EQ(Reading(3, 0, &before), 0);
    // Steak frites cooked rare ("Saignant", the cooking popup's second
    // answer) with fries ("Frites", the side popup's third), after the colas.
    const auto steak = [](uint8_t orderLevel, uint8_t billLevel) {
        return [orderLevel, billLevel](COrderDocument& order) {
            order.LiveData().SetPriceLevelByte(orderLevel);
            order.LiveData().SetBillByte(0, OrderBillRecord::kPriceLevel, billLevel);
            const struct {
                uint16_t item;
                uint8_t flags;
                uint8_t popup;
            } lines[] = {{kSampleItemSteak, 0, 0},
                         {2, OrderLineBlock::kFlagPopupChoice, kSamplePopupCooking},
                         {3, OrderLineBlock::kFlagPopupChoice, kSamplePopupSide}};
            for (const auto& line : lines)
                order.AddLine(0, line.item, 0, 1.0f, line.popup, 0.0, &line.flags, 0);
        };
    };
    struct Case {
        const char* what;
        uint8_t orderLevel;
        uint8_t billLevel;
        float colas;
        float steak;
    };
    const Case cases[] = {
        {"the order's terrace level", 2, 0, 7.00f, 22.50f},
        {"the bill's own first level", 2, 1, 6.00f, 22.00f},
        {"no level named", 0, 0, 6.00f, 22.00f},
    };
    double sold = 0, drinks = 0, mains = 0, sides = 0;
    int32_t table = 116;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t invoice = NextInvoiceNumber();
        PutTable(table, ColasOrder(table, invoice, {{kSampleModeCard, 60.00f}}, true, 0, 0, 0,
                                   steak(c.orderLevel, c.billLevel)));
        ++table;
        BillWireRecord record;
        ASSERT_EQ(InvoiceWord(invoice, &record), "TABLECLOSED");
        const float subtotal = c.colas + c.steak + 1.00f;
        EXPECT_FLOAT_EQ(record.GetFloat(BillWireRecord::kSubtotal), subtotal);
        const float amounts[] = {c.colas, c.steak, 0.00f, 1.00f};
        for (size_t l = 0; l < std::size(amounts); ++l)
            EXPECT_FLOAT_EQ(record.GetFloat(BillWireRecord::kLineAmount + 4 * l), amounts[l]) << l;
        // The answers are no item lines of the invoice; the taxes are the
        // bill's: 5 % of the subtotal, 9.975 % of the subtotal with it.
        EXPECT_EQ(record.GetUInt8(BillWireRecord::kLineFlags + 3), BillDataBlock::kNonItemLine);
        EXPECT_EQ(record.GetUInt8(BillWireRecord::kLinePopupNumber + 3), kSamplePopupSide);
        EXPECT_NEAR(record.GetFloat(BillWireRecord::kTaxAmount), subtotal * 0.05, 0.0051);
        EXPECT_NEAR(record.GetFloat(BillWireRecord::kTaxAmount + 4), subtotal * 1.05 * 0.09975,
                    0.0051);
        sold += subtotal;
        drinks += c.colas;
        mains += c.steak;
        sides += 1.00;
    }
    ReadingRecord after;
    ASSERT_EQ(Reading(3, 0, &after), 0);
    EXPECT_NEAR(after.GetSubTotal() - before.GetSubTotal(), sold, 0.001);
    EXPECT_NEAR(after.GetDivisionAmount(kSampleDivisionDrinks) -
                    before.GetDivisionAmount(kSampleDivisionDrinks),
                drinks, 0.001);
    EXPECT_NEAR(after.GetDivisionAmount(kSampleDivisionMains) -
                    before.GetDivisionAmount(kSampleDivisionMains),
                mains, 0.001);
    EXPECT_NEAR(after.GetDivisionAmount(kSampleDivisionSides) -
                    before.GetDivisionAmount(kSampleDivisionSides),
                sides, 0.001);
}

// The items, divisions and taxes of the readings and the statistics count
// what was sold: a table's colas priced and taxed at the sample's rates, and
// a closed bill with its own lines, taxes, tip and discount; both on top of
// the sample's figures, which are read first. The settings handed out give
// tip line 1 a rate of 15 %.
TEST_F(ServerStoreFlow, ReadingsAndStatisticsCountTheItemsSold) {
    Start("settings-byte 37 112\nsettings-byte 38 65\n");
    ReadingRecord before;
    ASSERT_EQ(Reading(3, 0, &before), 0);
    auto statsBefore = std::make_unique<CByteRecord<180355>>();
    BigReading(statsBefore.get());

    // Two colas (3.00 each) at 12:30 local time, in the sample's 11:00 -
    // 14:00 time-slot group (1), on tip line 1; a closed bill of three soups (6.50 each) by
    // the waiter with its taxes 0.98 and 1.94 and a tip of 3.25.
    tm noon{};
    noon.tm_year = 2026 - 1900;
    noon.tm_mon = 11;
    noon.tm_mday = 16;
    noon.tm_hour = 12;
    noon.tm_min = 30;
    noon.tm_isdst = -1;
    PutTable(116, ColasOrder(116, NextInvoiceNumber(), {{kSampleModeCash, 7.83f}}, true,
                             static_cast<int32_t>(mktime(&noon)), 0, 1));
    auto soups = std::make_unique<BillWireRecord>();
    soups->SetInt32(BillWireRecord::kBillNumber, NextInvoiceNumber());
    soups->SetInt16(BillWireRecord::kEmployee, static_cast<int16_t>(kSampleWaiter));
    soups->SetUInt8(BillWireRecord::kPaymentMode, kSampleModeCash);
    soups->SetFloat(BillWireRecord::kPaymentAmount, 22.42f);
    soups->SetUInt16(BillWireRecord::kLineItemId, kSampleItemSoup);
    soups->SetFloat(BillWireRecord::kLineQuantity, 3.0f);
    soups->SetFloat(BillWireRecord::kLineAmount, 19.50f);
    soups->SetFloat(BillWireRecord::kTaxAmount, 0.98f);
    soups->SetFloat(BillWireRecord::kTaxAmount + 4, 1.94f);
    soups->SetUInt8(BillWireRecord::kTipLine, 2);
    soups->SetFloat(BillWireRecord::kTipAmount, 3.25f);
    soups->SetFloat(BillWireRecord::kSubtotal, 19.50f);
    soups->SetUInt8(BillWireRecord::kDiscountNumber, 2);
    soups->SetFloat(BillWireRecord::kDiscountRate, 0.10f);
    soups->SetInt32(BillWireRecord::kTime, static_cast<int32_t>(mktime(&noon)) - 3 * 3600);
    SendClosedBill(*soups);

    KillAndRestart();
    ReadingRecord after;
    ASSERT_EQ(Reading(3, 0, &after), 0);
    struct Figure {
        const char* what;
        double before;
        double after;
        double sold;
    };
    const auto item = [](const ReadingRecord& r, int32_t id, bool amount) {
        double sum = 0;
        for (int32_t i = 0; i < r.GetItemCount(); ++i) {
            const ReadingItemEntry e = r.GetItem(i);
            if (e.numberPlusOne == id + 1 && e.popupFlag == 0 && e.feeFlag == 0)
                sum += amount ? e.amount : e.quantity;
        }
        return sum;
    };
    const Figure figures[] = {
        {"drinks amount", before.GetDivisionAmount(kSampleDivisionDrinks),
         after.GetDivisionAmount(kSampleDivisionDrinks), 6.00},
        {"drinks quantity", before.GetDivisionQuantity(kSampleDivisionDrinks),
         after.GetDivisionQuantity(kSampleDivisionDrinks), 2},
        {"starters amount", before.GetDivisionAmount(kSampleDivisionStarters),
         after.GetDivisionAmount(kSampleDivisionStarters), 19.50},
        {"cola amount", item(before, kSampleItemCola, true), item(after, kSampleItemCola, true),
         6.00},
        {"cola quantity", item(before, kSampleItemCola, false), item(after, kSampleItemCola, false),
         2},
        {"soup quantity", item(before, kSampleItemSoup, false), item(after, kSampleItemSoup, false),
         3},
        // 5 % of 6.00; 9.975 % of 6.30 (the provincial tax on the federal).
        {"federal tax", before.GetTaxAmount(kSampleTaxFederal),
         after.GetTaxAmount(kSampleTaxFederal), 0.30 + 0.98},
        {"provincial tax", before.GetTaxAmount(kSampleTaxProvincial),
         after.GetTaxAmount(kSampleTaxProvincial), 0.63 + 1.94},
        {"included tax", before.GetTaxAmount(kSampleTaxIncluded),
         after.GetTaxAmount(kSampleTaxIncluded), 0},
        // The closed bill's tip, on its tip line 2 (entry 212).
        {"tip line 2", before.GetAmountTableEntry(212), after.GetAmountTableEntry(212), 3.25},
        // The table's bill's tip: 15 % of its 6.00.
        {"tip line 1", before.GetAmountTableEntry(211), after.GetAmountTableEntry(211), 0.90},
        {"tip line 3", before.GetAmountTableEntry(213), after.GetAmountTableEntry(213), 0},
        // Its discount 2 at 10 % of its 19.50; the table's bill names none.
        {"discount 2", before.GetDiscountAmount(2), after.GetDiscountAmount(2), 1.95},
        {"discount 2 count", static_cast<double>(before.GetDiscountCount(2)),
         static_cast<double>(after.GetDiscountCount(2)), 1},
        {"discount 1", before.GetDiscountAmount(1), after.GetDiscountAmount(1), 0},
        // The table's one seat; the closed bill names no guest.
        {"customers", static_cast<double>(before.GetCustomers()),
         static_cast<double>(after.GetCustomers()), 1},
    };
    for (const Figure& f : figures)
        EXPECT_NEAR(f.after - f.before, f.sold, 0.0001) << f.what;

    // The statistics: the cashier's drinks (major division 2) and total,
    // the waiter's food (1); the colas in the 11:00 - 14:00 group, the soups
    // (at 9:30) in the 9:05 - 11:00 group.
    auto stats = std::make_unique<CByteRecord<180355>>();
    BigReading(stats.get());
    using B = BigReadingRecord;
    const auto value = [](const CByteRecord<180355>& r, int32_t block, int32_t row, int32_t v) {
        return r.GetDouble(static_cast<size_t>(block + (row * B::kValues + v) * 8));
    };
    struct Stat {
        const char* what;
        int32_t block;
        int32_t row;
        int32_t v;
        double sold;
    };
    const Stat stat[] = {
        {"cashier drinks", B::kSalesPerEmployee, kSampleCashier, 2, 6.00},
        {"cashier total", B::kSalesPerEmployee, kSampleCashier, 8, 6.00},
        {"cashier units", B::kUnitsPerEmployee, kSampleCashier, 8, 2},
        {"waiter food", B::kSalesPerEmployee, kSampleWaiter, 1, 19.50},
        {"waiter total", B::kSalesPerEmployee, kSampleWaiter, 8, 19.50},
        {"all sales", B::kSalesPerEmployee, B::kRows, 8, 25.50},
        {"lunch units", B::kHourlyActivity, 1, 0, 2},
        {"lunch sales", B::kHourlyActivity, 1, 4, 6.00},
        {"lunch drinks units", B::kHourlyUnits, 1, 2, 2},
        {"morning sales", B::kHourlyActivity, 0, 4, 19.50},
        {"all hours' sales", B::kHourlyActivity, B::kRows, 4, 25.50},
        {"lunch payroll", B::kHourlyActivity, 1, 6, 0},
        {"lunch seats", B::kHourlyActivity, 1, 2, 1},
    };
    for (const Stat& s : stat)
        EXPECT_NEAR(value(*stats, s.block, s.row, s.v) - value(*statsBefore, s.block, s.row, s.v),
                    s.sold, 0.0001)
            << s.what;
    // The averages and the balance follow the sales.
    const double sales = value(*stats, B::kHourlyActivity, 1, 4);
    EXPECT_NEAR(value(*stats, B::kHourlyActivity, 1, 1),
                sales / value(*stats, B::kHourlyActivity, 1, 0), 0.0001);
    EXPECT_NEAR(value(*stats, B::kHourlyActivity, 1, 8),
                sales - value(*stats, B::kHourlyActivity, 1, 6), 0.0001);
}

// The voids, the cancelled transactions and the first and last order of
// the readings come from what the run recorded, on top of the sample's
// counts: lines taken off an order (either sign of the void log), a voided
// table's lines, a paid invoice voided, a bill cancelled; a shift counts
// its owner's, the day everyone's, and a closed shift starts over.
TEST_F(ServerStoreFlow, ReadingsCountTheVoidsAndOrderTimesRecorded) {
    Start();
    ReadingRecord shiftBefore;
    ReadingRecord dayBefore;
    ASSERT_EQ(Reading(1, kSampleCashier, &shiftBefore), 0);
    ASSERT_EQ(Reading(3, 0, &dayBefore), 0);
    const int32_t breakfast = 1797264000 - 5 * 3600;
    const int32_t lunch = 1797264000 - 2 * 3600;
    const int32_t dinner = 1797264000 + 3600;

    // The cashier's tables 116 and 117, opened at lunch and dinner; 117 (two
    // colas, 6.00) is voided whole; the void log takes a cola off 116 and
    // half a 4.00 line (the log's two signs), and the waiter's log a 2.50 line.
    PutTable(116, ColasOrder(116, 0, {}, true, 0, lunch));
    PutTable(117, ColasOrder(117, 0, {}, true, 0, dinner));
    PutTable(116, ColasOrder(116, 0, {}, true, 0, lunch));
    // Table 119, opened at lunch, settled late and its invoice sent back
    // unchanged: its order was taken at lunch, not when it was paid.
    const int32_t settled = NextInvoiceNumber();
    PutTable(119, ColasOrder(119, settled, {{kSampleModeCash, 6.90f}}, true, dinner + 7200, lunch));
    BillWireRecord recalled;
    ASSERT_EQ(InvoiceWord(settled, &recalled), "TABLECLOSED");
    const int32_t cursor = 0;
    SendClosedBill(recalled, &cursor);
    const auto voidLog = [](int16_t owner, const std::vector<std::pair<float, float>>& lines) {
        VoidLogRecord log;
        log.SetInt16(VoidLogRecord::kOrderNumber, 116);
        log.SetInt16(VoidLogRecord::kOwner, owner);
        log.SetInt16(VoidLogRecord::kEmployee, static_cast<int16_t>(kSampleManager));
        for (size_t i = 0; i < lines.size(); ++i) {
            const size_t at = VoidLogRecord::EntryAt(static_cast<int32_t>(i));
            log.SetInt32(at + VoidLogRecord::kEntryItem, kSampleItemCola);
            log.SetFloat(at + VoidLogRecord::kEntryQuantity, lines[i].first);
            log.SetFloat(at + VoidLogRecord::kEntryPrice, lines[i].second);
        }
        log.SetInt32(VoidLogRecord::kCount, static_cast<int32_t>(lines.size()));
        ASSERT_NE(g_serverLink->OpenRequest("ADDTRANSACTIONANNULEE", 0, 0), 0);
        g_serverLink->SendBlock(log.Bytes(), VoidLogRecord::kSize);
        g_serverLink->CloseRequest();
    };
    voidLog(static_cast<int16_t>(kSampleCashier), {{-1.0f, 3.00f}, {0.5f, 4.00f}, {0.0f, 9.00f}});
    voidLog(static_cast<int16_t>(kSampleWaiter), {{-1.0f, 2.50f}});
    ASSERT_NE(g_serverLink->OpenRequest("ANNULETABLE", 117, static_cast<int16_t>(kSampleManager)),
              0);
    int16_t words[2] = {};
    g_serverLink->ReceiveBlock(&words[0], 2);
    g_serverLink->ReceiveBlock(&words[1], 2);
    g_serverLink->CloseRequest();
    ASSERT_EQ(words[0], 1);

    // A quick-service bill of the cashier, closed at breakfast for 22.42
    // and voided after; a bill cancelled, and one of training (not counted).
    auto bill = std::make_unique<BillWireRecord>();
    bill->SetInt32(BillWireRecord::kBillNumber, NextInvoiceNumber());
    bill->SetInt16(BillWireRecord::kEmployee, static_cast<int16_t>(kSampleCashier));
    bill->SetInt32(BillWireRecord::kTime, breakfast);
    bill->SetUInt8(BillWireRecord::kPaymentMode, kSampleModeCash);
    bill->SetFloat(BillWireRecord::kPaymentAmount, 22.42f);
    bill->SetUInt16(BillWireRecord::kLineItemId, kSampleItemSoup);
    bill->SetFloat(BillWireRecord::kLineQuantity, 3.0f);
    bill->SetFloat(BillWireRecord::kLineAmount, 19.50f);
    bill->SetFloat(BillWireRecord::kSubtotal, 19.50f);
    SendClosedBill(*bill);
    bill->SetFloat(BillWireRecord::kPaymentAmount, 0.0f);
    SendClosedBill(*bill, &cursor);
    SendClosedBill(*bill, &cursor);
    for (const int32_t training : {0, 1}) {
        ASSERT_NE(g_serverLink->OpenRequest("ADDCANCELLED", static_cast<int16_t>(kSampleCashier),
                                            static_cast<int16_t>(kSampleCashier)),
                  0);
        const int32_t number = 50, department = 0;
        const int16_t table = 0;
        const uint8_t kinds[2] = {0, 1};
        g_serverLink->SendBlock(&number, sizeof number);
        g_serverLink->SendBlock(&table, sizeof table);
        g_serverLink->SendBlock(&kinds[0], 1);
        g_serverLink->SendBlock(&kinds[1], 1);
        g_serverLink->SendBlock(&department, sizeof department);
        g_serverLink->SendBlock(&training, sizeof training);
        g_serverLink->CloseRequest();
    }

    KillAndRestart();
    struct Case {
        const char* what;
        int32_t kind;
        int32_t employee;
        const ReadingRecord* before;
        int32_t voids;
        double voided;
        int32_t cancelled;
        double cancelledTotal;
    };
    const Case cases[] = {
        {"cashier's shift", 1, kSampleCashier, &shiftBefore, 3, 3.00 + 2.00 + 6.00, 2, 22.42},
        {"day", 3, 0, &dayBefore, 4, 3.00 + 2.00 + 6.00 + 2.50, 2, 22.42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadingRecord reading;
        ASSERT_EQ(Reading(c.kind, c.employee, &reading), 0);
        EXPECT_EQ(reading.GetVoidCount() - c.before->GetVoidCount(), c.voids);
        EXPECT_NEAR(reading.GetVoidTotal() - c.before->GetVoidTotal(), c.voided, 0.001);
        EXPECT_DOUBLE_EQ(reading.GetCancelledCount() - c.before->GetCancelledCount(), c.cancelled);
        EXPECT_NEAR(reading.GetCancelledTotal() - c.before->GetCancelledTotal(), c.cancelledTotal,
                    0.001);
        EXPECT_EQ(reading.GetFirstOrder(), breakfast);
        EXPECT_EQ(reading.GetLastOrder(), dinner);
    }

    // The cashier's shift closed: her next one holds none of it, and shows
    // the sample's order times until she takes an order.
    ReadingRecord reading;
    ASSERT_EQ(Reading(0, kSampleCashier, &reading), 0);
    ASSERT_EQ(Reading(1, kSampleCashier, &reading), 0);
    EXPECT_EQ(reading.GetVoidCount(), shiftBefore.GetVoidCount());
    EXPECT_DOUBLE_EQ(reading.GetVoidTotal(), shiftBefore.GetVoidTotal());
    EXPECT_DOUBLE_EQ(reading.GetCancelledCount(), shiftBefore.GetCancelledCount());
    EXPECT_EQ(reading.GetFirstOrder(), shiftBefore.GetFirstOrder());
    EXPECT_EQ(reading.GetLastOrder(), shiftBefore.GetLastOrder());
    PutTable(118, ColasOrder(118, 0, {}, true, 0, dinner + 60));
    ASSERT_EQ(Reading(1, kSampleCashier, &reading), 0);
    EXPECT_EQ(reading.GetFirstOrder(), dinner + 60);
    EXPECT_EQ(reading.GetLastOrder(), dinner + 60);
}

TEST_F(ServerStoreFlow, PaidInsPaidOutsAndTransfersMoveTheDrawersAmounts) {
    Start();
    // Before the drawer is started: not in it.
    TransferPayment(0, kSampleCashier, kSampleModeCash, kSampleModeEmployeeDeposit, 40.00f);
    StartDrawer(1, kSampleCashier, 100.00);
    // The colas' bill of 6.93 paid with 12.50: 5.57 given back.
    PutTable(116, ColasOrder(116, NextInvoiceNumber(), {{kSampleModeCash, 12.50f}}));
    // A gift card loaded with 25.00 paid in cash; a paid-out of 7.50 to
    // supplier 200 (its tag travels negative); the surplus of 1.25 booked at
    // a close of shift, for the employee negated; the waiter's transfer is
    // hers alone.
    PaidIn(kSampleCashier, {{kSampleModeGiftCard, -25.00f}, {kSampleModeCash, 25.00f}});
    TransferPayment(-56, kSampleCashier, kSampleModeCash, kSampleModePaidOut, 7.50f);
    TransferPayment(0, static_cast<int16_t>(-kSampleCashier - 1), kSampleModeCloseDifference,
                    kSampleModeCash, 1.25f);
    TransferPayment(0, kSampleWaiter, kSampleModeCash, kSampleModePaidOut, 3.00f);

    KillAndRestart();
    const DrawerSummaryRecord summary = DrawerSummary(kSampleCashier);
    const auto taken = [&summary](int mode) {
        return summary.GetDouble(DrawerSummaryRecord::kModeAmounts + 8 * static_cast<size_t>(mode));
    };
    EXPECT_NEAR(taken(kSampleModeCash), 6.93 + 25.00 - 7.50 + 1.25, 0.005);
    EXPECT_NEAR(taken(kSampleModeGiftCard), -25.00, 0.005);
    EXPECT_NEAR(taken(kSampleModePaidOut), 7.50, 0.005);
    EXPECT_NEAR(taken(kSampleModeCloseDifference), -1.25, 0.005);
    EXPECT_NEAR(taken(kSampleModeEmployeeDeposit), 0.00, 0.005);
    EXPECT_DOUBLE_EQ(summary.GetDouble(DrawerSummaryRecord::kStartAmount), 100.00);

    // The employee's totals count her whole shift, the deposit before the
    // drawer too, on top of the sample's 123.456 in cash and 50.00 deposited.
    const auto totals = [](int32_t employee) {
        std::vector<float> out(40);
        EXPECT_NE(g_serverLink->OpenRequest("EMPLOYEPAYMODE", 0, static_cast<int16_t>(employee)),
                  0);
        g_serverLink->ReceiveBlock(out.data(), 160);
        g_serverLink->CloseRequest();
        return out;
    };
    const std::vector<float> cashier = totals(kSampleCashier);
    EXPECT_NEAR(cashier[kSampleModeCash], 123.456 - 40.00 + 6.93 + 25.00 - 7.50 + 1.25, 0.001);
    EXPECT_NEAR(cashier[kSampleModeEmployeeDeposit], 50.00 + 40.00, 0.001);
    EXPECT_NEAR(cashier[kSampleModePaidOut], 7.50, 0.001);
    // Her shift closed, the next one starts from the sample's figures.
    ReadingRecord reading;
    ASSERT_EQ(Reading(0, kSampleCashier, &reading), 0);
    EXPECT_NEAR(totals(kSampleCashier)[kSampleModeCash], 123.456, 0.001);
    EXPECT_NEAR(totals(kSampleWaiter)[kSampleModeCash], 123.456 - 3.00, 0.001);
    // The waiter has no drawer: nothing is open for her.
    EXPECT_EQ(DrawerSummary(kSampleWaiter).GetUInt8(DrawerSummaryRecord::kDrawerOpen), 0);
}

TEST_F(ServerStoreFlow, WhatIsClosedOnceIsRefusedTheSecondTime) {
    Start();
    // The drawer, counted on two terminals at once and closed from both:
    // the close that lost the race is not recorded and gets no deposit
    // number (the close's reply has nothing else to tell it); a terminal
    // that comes to it later is told it is not open.
    StartDrawer(1, kSampleCashier, 100.00);
    EXPECT_EQ(DrawerSummary(kSampleCashier).GetUInt8(DrawerSummaryRecord::kDrawerOpen), 1);
    AsStation(kOtherStation);
    EXPECT_EQ(DrawerSummary(kSampleCashier).GetUInt8(DrawerSummaryRecord::kDrawerOpen), 1);
    AsStation(kStation);
    const int32_t first = CloseDrawer(kSampleCashier, 100.00);
    EXPECT_GE(first, 1);
    AsStation(kOtherStation);
    EXPECT_EQ(CloseDrawer(kSampleCashier, 99.00), 0);
    EXPECT_TRUE(DepositFound(first));
    EXPECT_FALSE(DepositFound(first + 1));
    EXPECT_EQ(DrawerSummary(kSampleCashier).GetUInt8(DrawerSummaryRecord::kDrawerOpen), 0);

    // The shift: a second close with nothing sold since gives no reading;
    // after a sale the next shift closes again.
    ReadingRecord reading;
    EXPECT_EQ(Reading(0, kSampleCashier, &reading), 0);
    EXPECT_EQ(Reading(0, kSampleCashier, &reading), -99);
    PutTable(kSampleColasTable,
             ColasOrder(kSampleColasTable, NextInvoiceNumber(), {{kSampleModeCash, 6.90f}}));
    ASSERT_EQ(Reading(0, kSampleCashier, &reading), 0);
    // The new shift holds that sale alone, not the sample's day.
    EXPECT_NEAR(reading.GetModeAmount(kSampleModeCash), kSampleReadingCash + 6.90, 0.005);

    // The day: a close refused for Marie's open shift leaves it open; asked
    // again once her shift is closed, it is closed once and the next day is
    // offered, also after a kill; the day's reading starts over.
    const int32_t day = Int32Request("CLOSEWHICHDAY");
    EXPECT_EQ(day, kSampleReadingEndOfDay + 86400);
    EmptyRequest("CLOSETHEDAY");
    EXPECT_EQ(CloseResult(), 2);
    EXPECT_EQ(Int32Request("CLOSEWHICHDAY"), day);
    ASSERT_EQ(Reading(0, kSampleWaiter, &reading), 0);
    EmptyRequest("CLOSETHEDAY");
    EXPECT_EQ(CloseResult(), 0);
    KillAndRestart();
    EXPECT_EQ(Int32Request("CLOSEWHICHDAY"), day + 86400);
    ASSERT_EQ(Reading(3, 0, &reading), 0);
    EXPECT_NEAR(reading.GetTotal(), kSampleReadingCash + kSampleReadingCard, 0.005);
}

TEST_F(ServerStoreFlow, VoidedAndLinkedTablesChangeWhatTheServerHolds) {
    Start();
    PutTable(116, ColasOrder(116, 0, {}));
    PutTable(117, ColasOrder(117, 0, {}));
    PutTable(118, ColasOrder(118, 0, {}));

    // Linking 116 to 117: both are there, owned by the cashier; 116's seat
    // joins 117's order after its own.
    ASSERT_NE(g_serverLink->OpenRequest("TRANSFERTABLELOCKSRV", 116, 117), 0);
    int16_t words[6] = {};
    for (int16_t& word : words)
        g_serverLink->ReceiveBlock(&word, sizeof word);
    g_serverLink->CloseRequest();
    EXPECT_EQ(words[0], kSampleCashier);
    EXPECT_EQ(words[3], kSampleCashier);
    ASSERT_NE(g_serverLink->OpenRequest("COMBINETABLEEXECUTE", 116, 117), 0);
    const int16_t employee = kSampleCashier;
    g_serverLink->SendBlock(&employee, sizeof employee);
    g_serverLink->CloseRequest();

    KillAndRestart();
    EXPECT_EQ(OpenedSeats(117), "0:1 1:1");
    EXPECT_EQ(OpenedSeats(116), "");

    // Voiding 118: done, then gone, then "no longer exists".
    const auto voidTable = [](int16_t table) {
        EXPECT_NE(g_serverLink->OpenRequest("ANNULETABLE", table, kSampleCashier), 0);
        int16_t result = 0, region = 0;
        g_serverLink->ReceiveBlock(&result, sizeof result);
        g_serverLink->ReceiveBlock(&region, sizeof region);
        g_serverLink->CloseRequest();
        return result;
    };
    // Held by another station (it opened it last) it is refused.
    AsStation(kOtherStation);
    OpenedSeats(118);
    AsStation(kStation);
    EXPECT_EQ(voidTable(118), -2);
    AsStation(kOtherStation);
    EXPECT_EQ(voidTable(118), 1);
    EXPECT_EQ(OpenedSeats(118), "");
    EXPECT_EQ(voidTable(118), -1);

    // The sample's own table voided stays voided: a restart does not bring
    // the sample's state back over what the store holds.
    // Its two seats are answered as the customers voided.
    ASSERT_EQ(OpenedSeats(kSampleOrderTable), "0:3 1:1");
    EXPECT_EQ(voidTable(static_cast<int16_t>(kSampleOrderTable)), 2);
    KillAndRestart();
    EXPECT_EQ(OpenedSeats(kSampleOrderTable), "");
}

// A table let go with every seat settled is closed: its next opening starts
// a new order (a waiter's next party), while one let go with a seat still
// open comes back as it was.
TEST_F(ServerStoreFlow, SettledTableLetGoOpensEmptyAgain) {
    Start();
    PutTable(116, ColasOrder(116, 0, {}));
    EXPECT_EQ(OpenedSeats(116), "0:1");
    PutTable(116, ColasOrder(116, NextInvoiceNumber(), {{kSampleModeCash, 6.90f}}));
    EXPECT_EQ(OpenedSeats(116), "");
    KillAndRestart();
    EXPECT_EQ(OpenedSeats(116), "");
}

// The station of a table in the open tables' answer, -1 when it is not listed.
static int32_t ListedStation(int32_t table) {
    EXPECT_NE(g_serverLink->OpenRequest("GETEMPLOYETABLES", 0, 0), 0);
    int16_t n = 0;
    g_serverLink->ReceiveBlock(&n, sizeof n);
    std::vector<uint8_t> entries(static_cast<size_t>(n) * 11);
    g_serverLink->ReceiveBlock(entries.data(), static_cast<int32_t>(entries.size()));
    g_serverLink->CloseRequest();
    for (int32_t i = 0; i < n; ++i) {
        int16_t key = 0;
        std::memcpy(&key, entries.data() + 2 * n + 2 * i, 2);
        if (key == table)
            return entries[static_cast<size_t>(6 * n + i)];
    }
    return -1;
}

// The sample lists table 115 as held at station 9; once a terminal saved it
// and let it go, no station holds it, and a lock shows its own station.
TEST_F(ServerStoreFlow, OpenTablesShowTheStationOfTheLockOnly) {
    Start();
    ASSERT_EQ(ListedStation(kSampleColasTable), 9);
    OpenedSeats(kSampleColasTable);
    EXPECT_EQ(ListedStation(kSampleColasTable), kStation);
    PutTable(kSampleColasTable, ColasOrder(kSampleColasTable, 0, {}));
    EXPECT_EQ(ListedStation(kSampleColasTable), 0);
    KillAndRestart();
    EXPECT_EQ(ListedStation(kSampleColasTable), 0);
}

TEST_F(ServerStoreFlow, SplitChangeVectorMovesQuantitiesBetweenTheStoredSeats) {
    Start();
    // Seat 1 (block 0) holds the sample's two colas.
    PutTable(116, ColasOrder(116, 0, {}));
    const auto sendVector = [](int16_t table, const ChangeVectorRecord& vector) {
        ASSERT_NE(g_serverLink->OpenRequest("VECTORCHANGES", table, 0), 0);
        const int16_t employee = kSampleCashier;
        g_serverLink->SendBlock(vector.Bytes(), ChangeVectorRecord::kSize);
        g_serverLink->SendBlock(&employee, sizeof employee);
        g_serverLink->CloseRequest();
    };
    ChangeVectorRecord vector;
    // One cola to seat 2, half of one to seat 3 and half to seat 2 after a
    // free entry; entries that name a line the seat does not have, a seat
    // without lines or the source itself as target move nothing.
    vector.Set(0, 0, 0, 1, 1.0f);
    vector.Set(1, 0, 0, 2, 0.5f);
    vector.Set(3, 0, 0, 1, 0.5f);
    vector.Set(4, 0, 1, 1, 1.0f);
    vector.Set(5, 0, 0, 0, 1.0f);
    vector.Set(6, 5, 0, 1, 1.0f);
    sendVector(116, vector);
    KillAndRestart();
    EXPECT_EQ(OpenedSeats(116, true), "0:0.00 1:1.00,0.50 2:0.50");

    // A vector that moves nothing, or one for a table without an order,
    // leaves the store as it was.
    ChangeVectorRecord nothing;
    nothing.Set(0, 0, 7, 1, 1.0f);
    sendVector(116, nothing);
    sendVector(118, vector);
    EXPECT_EQ(OpenedSeats(116, true), "0:0.00 1:1.00,0.50 2:0.50");
    EXPECT_EQ(OpenedSeats(118), "");
}

TEST_F(ServerStoreFlow, TimeCardAndTipDeclarationAreFoundAfterAKill) {
    Start();
    // The cashier's card saved with a byte of its own, and a declaration.
    std::vector<uint8_t> card(CTimeCard::kCardSize, 0);
    std::vector<uint8_t> schedule(CTimeCard::kScheduleSize, 0);
    card[0] = 0x5A;
    schedule[0] = 0x33;
    ASSERT_NE(g_serverLink->OpenRequest("HORODATEUR", CTimeCard::kModeSave, kSampleCashier), 0);
    g_serverLink->SendBlock(card.data(), CTimeCard::kCardSize);
    g_serverLink->SendBlock(schedule.data(), CTimeCard::kScheduleSize);
    g_serverLink->CloseRequest();
    DeclarationRecord declared;
    declared.SetDouble(0, 12.34);
    TipTransferBlock given;
    ASSERT_NE(g_serverLink->OpenRequest("PUTDECLARATION", 0, kSampleCashier), 0);
    g_serverLink->SendBlock(declared.Bytes(), DeclarationRecord::kSize);
    g_serverLink->SendBlock(given.Bytes(), TipTransferBlock::kSize);
    g_serverLink->CloseRequest();

    KillAndRestart();
    std::vector<uint8_t> loaded(CTimeCard::kCardSize);
    std::vector<uint8_t> loadedSchedule(CTimeCard::kScheduleSize);
    uint8_t busy = 0;
    std::vector<uint8_t> breaks(CTimeCard::kBreakTypesSize);
    ASSERT_NE(g_serverLink->OpenRequest("HORODATEUR", CTimeCard::kModeLoad, kSampleCashier), 0);
    g_serverLink->ReceiveBlock(loaded.data(), CTimeCard::kCardSize);
    g_serverLink->ReceiveBlock(loadedSchedule.data(), CTimeCard::kScheduleSize);
    g_serverLink->ReceiveBlock(&busy, 1);
    g_serverLink->ReceiveBlock(breaks.data(), CTimeCard::kBreakTypesSize);
    g_serverLink->CloseRequest();
    EXPECT_EQ(loaded, card);
    EXPECT_EQ(loadedSchedule, schedule);
    DeclarationRecord back;
    ASSERT_NE(g_serverLink->OpenRequest("GETDECLARATION", 0, kSampleCashier), 0);
    g_serverLink->ReceiveBlock(back.Bytes(), DeclarationRecord::kSize);
    g_serverLink->CloseRequest();
    EXPECT_EQ(std::memcmp(back.Bytes(), declared.Bytes(), DeclarationRecord::kSize), 0);
}

// A room charge the front desk answers later: its poll after a kill goes on
// where it was, and the next request takes the next id.
TEST_F(ServerStoreFlow, RoomChargeStillPolledAfterAKillIsAnswered) {
    Start("room_polls 2\n");
    auto charge = [](const char* room, int32_t* id) {
        char roomField[17] = {};
        std::snprintf(roomField, sizeof roomField, "%s", room);
        const int16_t guest = 1;
        const int16_t folio = 0;
        const float amount = 23.45f;
        const int32_t bill = 7001;
        const float taxes[5] = {1.17f, 0, 0, 0, 0};
        const int16_t employee = static_cast<int16_t>(kSampleCashier);
        const float figures[3] = {22.28f, 0, 0}; // subtotal, discount, paid
        const int16_t customers = 2;
        const float tip = 3.0f;
        char name[16] = "Martin Gagnon";
        const uint8_t wait = 1;
        EXPECT_NE(g_serverLink->OpenRequest("CHARGECHAMBRE", 0, employee), 0);
        g_serverLink->SendBlock(roomField, 17);
        g_serverLink->SendBlock(&guest, 2);
        g_serverLink->SendBlock(&folio, 2);
        g_serverLink->SendBlock(&amount, 4);
        g_serverLink->SendBlock(&bill, 4);
        g_serverLink->SendBlock(taxes, 20);
        g_serverLink->SendBlock(&employee, 2);
        for (const float& f : figures)
            g_serverLink->SendBlock(&f, 4);
        g_serverLink->SendBlock(&customers, 2);
        g_serverLink->SendBlock(&tip, 4);
        g_serverLink->SendBlock(name, 16);
        g_serverLink->SendBlock(&wait, 1);
        int16_t status = -9;
        char message[40] = {};
        uint8_t done = 9;
        g_serverLink->ReceiveBlock(&status, 2);
        g_serverLink->ReceiveBlock(message, 40);
        g_serverLink->ReceiveBlock(id, 4);
        g_serverLink->ReceiveBlock(&done, 1);
        g_serverLink->CloseRequest();
        return std::to_string(done) + ":" + std::to_string(status);
    };
    // "done:status" of a poll.
    auto poll = [](int32_t id) {
        uint8_t done = 9;
        int16_t status = -9;
        std::vector<uint8_t> names(240);
        char message[40] = {};
        EXPECT_NE(g_serverLink->OpenRequest("GETCHAMBRERESULT", 0, 0), 0);
        g_serverLink->SendBlock(&id, 4);
        g_serverLink->ReceiveBlock(&done, 1);
        g_serverLink->ReceiveBlock(&status, 2);
        g_serverLink->ReceiveBlock(names.data(), 240);
        g_serverLink->ReceiveBlock(message, 40);
        g_serverLink->CloseRequest();
        return std::to_string(done) + ":" + std::to_string(status);
    };
    int32_t id = 0;
    EXPECT_EQ(charge("214", &id), "0:0");
    EXPECT_EQ(poll(id), "0:0");
    KillAndRestart();
    EXPECT_EQ(poll(id), "1:1"); // the second poll: posted
    EXPECT_EQ(poll(id), "1:0"); // done with: unknown since
    int32_t next = 0;
    EXPECT_EQ(charge("216", &next), "0:0");
    EXPECT_EQ(next, id + 1);
}

// The drivers' trips: what the dispatch board's views list after a start
// and an arrival, across a kill, and the second start or arrival refused.
TEST_F(ServerStoreFlow, DriverDepartureAndArrivalMoveOrdersBetweenTheBoardsViews) {
    Start();
    const int16_t manager = static_cast<int16_t>(kSampleManager);
    struct View {
        const char* name;
        int16_t a;
        int16_t b;
    };
    const View orders{"orders", 0, manager};
    const View notDelivered{"not delivered", 0, static_cast<int16_t>(-manager - 1)};
    const View drivers{"drivers", 0, static_cast<int16_t>(manager + 2000)};
    const View delivered{"delivered", -1, static_cast<int16_t>(-manager - 1)};
    // "order:driver:started:arrived" for each listed order of 5000, 5001.
    auto listed = [](const View& view) {
        std::vector<uint8_t> reply(51200 + 400);
        EXPECT_NE(g_serverLink->OpenRequest("GETDELIVERYINFO", view.a, view.b), 0);
        g_serverLink->ReceiveBlock(reply.data(), 51200);
        g_serverLink->ReceiveBlock(reply.data() + 51200, 400);
        g_serverLink->CloseRequest();
        std::string out;
        for (size_t slot = 0; slot < 80; ++slot) {
            DeliveryRecord d;
            std::memcpy(d.Bytes(), reply.data() + slot * DeliveryRecord::kSize,
                        DeliveryRecord::kSize);
            const int32_t order = d.GetInt32(DeliveryRecord::kOrderNumber);
            if (d.GetInt16(DeliveryRecord::kDeliveryNumber) == 0 ||
                (order != 5000 && order != 5001))
                continue;
            out += (out.empty() ? "" : " ") + std::to_string(order) + ":" +
                   std::to_string(d.GetUInt8(DeliveryRecord::kDriver)) + ":" +
                   (d.GetInt32(DeliveryRecord::kStartTime) == 1797264000 ? "started" : "-") + ":" +
                   (d.GetInt32(DeliveryRecord::kArrivalTime) == 1797264000 ? "arrived" : "-");
        }
        return out;
    };
    auto depart = [](const std::vector<int32_t>& batch) {
        int32_t sent[20] = {};
        std::copy(batch.begin(), batch.end(), sent);
        int16_t answer = 0;
        EXPECT_NE(
            g_serverLink->OpenRequest("DEPARTCHAUFFEUR", 0, static_cast<int16_t>(kSampleDriver)),
            0);
        g_serverLink->SendBlock(sent, sizeof sent);
        g_serverLink->ReceiveBlock(&answer, 2);
        g_serverLink->CloseRequest();
        return answer;
    };
    auto arrive = [] {
        int16_t count = 0;
        EXPECT_NE(
            g_serverLink->OpenRequest("ARRIVEECHAUFFEUR", 0, static_cast<int16_t>(kSampleDriver)),
            0);
        g_serverLink->ReceiveBlock(&count, 2);
        g_serverLink->CloseRequest();
        return count;
    };
    const std::string d = std::to_string(kSampleDriver);
    struct Expect {
        View view;
        std::string listed;
    };
    auto check = [&](const char* when, const std::vector<Expect>& cases) {
        for (const Expect& c : cases)
            EXPECT_EQ(listed(c.view), c.listed) << when << ", " << c.view.name;
    };
    // The sample's board: both in the Orders view; in Not delivered 5000
    // ready and 5001 on the road with the sample's driver since earlier.
    check("before", {{orders, "5000:0:-:- 5001:0:-:-"},
                     {notDelivered, "5000:0:-:- 5001:" + d + ":-:-"},
                     {drivers, ""},
                     {delivered, ""}});

    EXPECT_EQ(depart({5000, 5001}), 1);
    check("started", {{orders, ""},
                      {notDelivered, "5000:" + d + ":started:- 5001:" + d + ":started:-"},
                      {drivers, "5000:" + d + ":started:- 5001:" + d + ":started:-"},
                      {delivered, ""}});
    // On the road: a second start of one of them is refused.
    EXPECT_EQ(depart({5001}), -2);

    KillAndRestart();
    EXPECT_EQ(depart({5000}), -2);
    check("after the kill",
          {{orders, ""}, {drivers, "5000:" + d + ":started:- 5001:" + d + ":started:-"}});
    EXPECT_EQ(arrive(), 0);
    check("back", {{orders, ""},
                   {notDelivered, ""},
                   {drivers, ""},
                   {delivered, "5000:" + d + ":started:arrived 5001:" + d + ":started:arrived"}});
    // Nothing on the road any more: the second arrival is refused.
    EXPECT_EQ(arrive(), -2);
}

TEST_F(ServerStoreFlow, ResetStartsOverFromTheSamplesState) {
    Start();
    const int32_t invoice = NextInvoiceNumber();
    PutTable(kSampleColasTable, ColasOrder(kSampleColasTable, invoice, {{kSampleModeCash, 6.90f}}));
    m_server.Stop();
    ASSERT_TRUE(StartServer({"--control", ControlPath()})); // keepStore unset: --reset
    StartLink(kStation);
    BillWireRecord record;
    EXPECT_EQ(InvoiceWord(invoice, &record), "");
    EXPECT_EQ(NextInvoiceNumber(), invoice);
    EXPECT_EQ(OpenedSeats(kSampleColasTable), "");
}
