/*
 * Builds two sample orders: a common start clears the order and sets its number, waiter, opening
 * time and price level, then each builder adds its lines and bill entries. The start has to come
 * first, since its Clear would wipe what was added.
 */
#include "sampledata/SampleOrders.h"

#include "order/OrderDocument.h"
#include "sampledata/SampleItems.h"
#include "sampledata/SamplePricing.h"
#include "sampledata/SampleStaff.h"

void StartSampleWaiterOrder(COrderDocument& order, int32_t number) {
    order.Clear();
    OrderDataRecord& d = order.LiveData();
    d.SetOrderNumber(static_cast<int16_t>(number));
    order.SetOwnerEmployee(kSampleWaiter);
    order.SetLastEmployee(kSampleWaiter);
    d.SetOpeningTime(1797325200); // 15 December 2026 09:00 UTC
    order.SetPriceLevel(0);
}

void BuildSampleTableOrder(COrderDocument& order) {
    StartSampleWaiterOrder(order, kSampleOrderTable);
    OrderDataRecord& d = order.LiveData();
    d.SetText(OrderDataRecord::kOrderName, OrderDataRecord::kOrderNameSize, "Famille Roy");
    order.AddName("Madame Roy");
    order.AddLine(0, kSampleItemSoup, 0, 2.0f, 0, COrderDocument::kKeepPrice, nullptr, 0);
    order.AddLine(0, kSampleItemSteak, 0x10, 1.0f, 0, COrderDocument::kKeepPrice, nullptr, 0);
    order.AddLine(0, kSampleItemNoSalt, 0x10, 1.0f, 0, COrderDocument::kKeepPrice, nullptr, 0);
    order.AddLine(1, kSampleItemSalmon, 0x10, 1.0f, 0, COrderDocument::kKeepPrice, nullptr, 0);
    // Bill entries hold seat + 1, so 1 and 2 name seats 0 and 1.
    d.SetBillEntry(0, 0, 1);
    d.SetBillEntry(0, 1, 2);
    d.SetBillInt32(0, OrderBillRecord::kInvoiceNumber, 4321);
}

void BuildSampleColasOrder(COrderDocument& order) {
    StartSampleWaiterOrder(order, kSampleColasTable);
    // The price is passed here instead of kKeepPrice: two at 3.00 make 6.00 before taxes.
    order.AddLine(0, kSampleItemCola, 0, 2.0f, 0, 3.00, nullptr, 0);
    order.LiveData().SetBillEntry(0, 0, 1);
}
