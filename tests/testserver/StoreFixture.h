#pragma once
// The fixture of the test server's store tests: the server started on a
// control file with its clock fixed, the terminal's link in this process,
// and the requests as the terminal sends them (orders, invoices, readings,
// drawers, the day, card payments). A kill and restart on the same data
// folder shows what the store kept.
#include "flows/LinkFixture.h"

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

inline constexpr int32_t kStation = 3;
inline constexpr int32_t kOtherStation = 4;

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
    // The save's header names the order's owner (the cashier's unless said).
    void PutTable(int32_t table, const std::vector<uint8_t>& sent,
                  int32_t headerOwner = kSampleCashier) {
        ASSERT_NE(g_serverLink->OpenRequest("PUTTABLEUNLOCK", static_cast<int16_t>(table),
                                            static_cast<int16_t>(headerOwner)),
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
    // "READING" of kind for employee (kinds 0, 1, 2, 7) or the whole house,
    // with its first value (a report's count back).
    int16_t Reading(int32_t kind, int32_t employee, ReadingRecord* reading, int32_t value1 = 0) {
        EXPECT_NE(g_serverLink->OpenRequest("READING", static_cast<int16_t>(kind),
                                            static_cast<int16_t>(employee)),
                  0);
        const uint8_t back = 0, by = static_cast<uint8_t>(employee), shifts = 0;
        const int16_t who = static_cast<int16_t>(employee);
        const int32_t value = 0;
        g_serverLink->SendBlock(&back, 1);
        g_serverLink->SendBlock(&who, 2);
        g_serverLink->SendBlock(&by, 1);
        g_serverLink->SendBlock(&value1, 4);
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
    // A paid-in under a new bill number, or the number given; the number.
    int32_t PaidIn(int32_t employee, const std::vector<std::pair<int, float>>& slots,
                   int32_t number = 0) {
        auto block = std::make_unique<BillDataBlock>();
        block->SetBillNumber(number != 0 ? number : NextInvoiceNumber());
        for (size_t s = 0; s < slots.size(); ++s) {
            block->SetPaymentMode(static_cast<int32_t>(s), static_cast<uint8_t>(slots[s].first));
            block->SetPaymentAmount(static_cast<int32_t>(s), slots[s].second);
        }
        EXPECT_NE(g_serverLink->OpenRequest("AJOUTEFACTURE", 0, static_cast<int16_t>(employee)), 0);
        g_serverLink->SendBlock(block->Bytes(), BillDataBlock::kSize);
        uint8_t status = 255;
        g_serverLink->ReceiveBlock(&status, sizeof status);
        g_serverLink->CloseRequest();
        EXPECT_EQ(status, 0);
        return block->GetBillNumber();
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
    // The station of a table in the open tables' answer, -1 when it is not listed.
    int32_t ListedStation(int32_t table) {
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

inline std::string CardOf(const EftReplyRecord& record) {
    char text[EftReplyRecord::kCardTextSize + 1] = {};
    record.CopyText(EftReplyRecord::kCardText, EftReplyRecord::kCardTextSize, text, sizeof text);
    return text;
}
