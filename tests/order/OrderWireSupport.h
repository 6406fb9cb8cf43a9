#pragma once
// The packed order's test pieces: the sent form of a document, the received
// form the server makes of it, and a fixture with a document to pack and one
// to unpack into.
#include "OrderTestSupport.h"

#include "order/OrderWire.h"

#include <memory>
#include <vector>

inline std::vector<uint8_t> Pack(const COrderDocument& doc) {
    std::vector<uint8_t> buffer(orderwire::kBufferSize);
    int32_t length = 0;
    EXPECT_EQ(doc.PackOrder(buffer.data(), &length), 1);
    buffer.resize(static_cast<size_t>(length));
    return buffer;
}

inline std::vector<uint8_t> Received(const std::vector<uint8_t>& sent) {
    std::vector<uint8_t> out(orderwire::kReceivedHeaderSize);
    orderwire::SentToReceivedHeader(sent.data(), out.data());
    out.insert(out.end(), sent.begin() + orderwire::kSentHeaderSize, sent.end());
    return out;
}

class OrderWireFixture : public OrderTest {
protected:
    std::unique_ptr<COrderDocument> m_doc = std::make_unique<COrderDocument>(true);
    std::unique_ptr<COrderDocument> m_back = std::make_unique<COrderDocument>(true);
};
