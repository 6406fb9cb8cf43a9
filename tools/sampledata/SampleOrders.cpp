#include "sampledata/SampleOrders.h"

#include "order/OrderDocument.h"
#include "sampledata/SampleItems.h"
#include "sampledata/SampleStaff.h"

void BuildSampleTableOrder(COrderDocument& order) {
    order.Clear();
    OrderDataRecord& d = order.LiveData();
    d.SetOrderNumber(static_cast<int16_t>(kSampleOrderTable));
    order.SetOwnerEmployee(kSampleWaiter);
    order.SetLastEmployee(kSampleWaiter);
    d.SetOpeningTime(1797325200); // 15 December 2026 09:00 UTC
    d.SetText(OrderDataRecord::kOrderName, OrderDataRecord::kOrderNameSize, "Famille Roy");
    order.AddName("Madame Roy");
    order.SetPriceLevel(0);
    order.AddLine(0, kSampleItemSoup, 0, 2.0f, 0, COrderDocument::kKeepPrice, nullptr, 0);
    order.AddLine(0, kSampleItemSteak, 0x10, 1.0f, 0, COrderDocument::kKeepPrice, nullptr, 0);
    order.AddLine(0, kSampleItemNoSalt, 0x10, 1.0f, 0, COrderDocument::kKeepPrice, nullptr, 0);
    order.AddLine(1, kSampleItemSalmon, 0x10, 1.0f, 0, COrderDocument::kKeepPrice, nullptr, 0);
    d.SetBillEntry(0, 0, 1);
    d.SetBillEntry(0, 1, 2);
    d.SetBillInt32(0, OrderBillRecord::kInvoiceNumber, 4321);
}
