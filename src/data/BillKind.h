#pragma once
// What the configuration records ask of a bill. The bill of the billing
// folder implements it; the records only read the answers.
class CBillKind {
public:
    virtual bool IsDeliveryBill() const = 0;
    virtual bool IsTableBill() const = 0;
    virtual bool IsQuickServiceOrRunningBill() const = 0;
    virtual bool IsTakeOutOrQueueLaneBill() const = 0;

protected:
    ~CBillKind() = default;
};
