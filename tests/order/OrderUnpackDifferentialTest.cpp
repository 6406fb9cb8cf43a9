// Unpacking against a plain reading of the received form: random orders,
// whole, cut short or with counts and seat numbers changed, unpacked into
// documents that held random earlier contents, give byte for byte what a
// zeroed document filled section by section gives, with the per-line
// tables and counts empty; and every way of writing the per-line tables is
// undone by clearing.
#include "OrderWireSupport.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using D = OrderDataRecord;
using L = OrderLineBlock;

// The bytes are copied out because a field in the form can start at an odd address. Nothing is
// checked here: the caller makes sure that two bytes are there.
int16_t Int16At(const uint8_t* p) {
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// The received form read section by section into a zeroed order, written
// from the form's description alone.
std::vector<uint8_t> ReferenceUnpack(const uint8_t* bytes, int32_t length) {
    // Every byte that the form does not supply stays zero, so a short or broken form still has one
    // exact expected result.
    std::vector<uint8_t> d(D::kSize, 0);
    const int16_t noOwner = D::kNoOwner;
    // Zero would name employee 0, so the owner starts as none. That value survives only when the
    // form has no bytes at all, since byte 0 replaces it below.
    std::memcpy(d.data() + D::kOwnerEmployee, &noOwner, 2);
    int32_t p = orderwire::kReceivedHeaderSize;
    for (int32_t k = 0; k < D::kBlocks; ++k) {
        // Five bytes are the tag, the count and the seat number. Checking them first keeps the two
        // reads below inside the form.
        if (p + 5 > length || bytes[p] != orderwire::kLineTag)
            break;
        const int32_t n = Int16At(bytes + p + 1);
        // After its tag a seat section has 29 fixed bytes and 15 for each line: with n = 2 it
        // takes 1 + 29 + 30 = 60 bytes. A count of 0 is accepted.
        if (n < 0 || n > L::kLines || p + 1 + 29 + 15 * n > length)
            break;
        // A seat number out of range is moved to the nearest seat, so -3 is read as seat 0. Two
        // sections can then reach the same block, and the later one is copied over the earlier
        // without zeroing it first.
        const int32_t seat = std::clamp<int32_t>(Int16At(bytes + p + 3), 0, D::kBlocks - 1);
        const uint8_t* s = bytes + p + 1;
        uint8_t* block = d.data() + D::BlockAt(seat);
        for (const WirePiece& piece : LineSectionPieces(n))
            std::memcpy(block + piece.place, s + piece.wire, static_cast<size_t>(piece.size));
        p += 1 + 29 + 15 * n;
    }
    for (int32_t bill = 0; bill < D::kBills; ++bill) {
        // The seat loop leaves p at the section it stopped on. If that is a damaged seat section
        // rather than a bill, this loop stops at once and no bill is read.
        if (p + 3 > length || bytes[p] != orderwire::kBillTag)
            break;
        const int32_t c = Int16At(bytes + p + 1);
        // Unlike a seat, a bill with a count of 0 ends the reading. With c = 3 the section takes 1
        // + 191 + 6 = 198 bytes.
        if (c < 1 || c > OrderBillRecord::kEntries || p + 1 + 191 + 2 * c > length)
            break;
        const uint8_t* s = bytes + p + 1;
        uint8_t* record = d.data() + D::BillAt(bill);
        for (const WirePiece& piece : BillSectionPieces(c))
            std::memcpy(record + piece.place, s + piece.wire, static_cast<size_t>(piece.size));
        p += 1 + 191 + 2 * c;
    }
    int32_t count = 0;
    const orderwire::HeaderField* header = orderwire::GetHeaderFields(&count);
    for (int32_t i = 0; i < count; ++i) {
        const orderwire::HeaderField& f = header[i];
        // A field that does not fit whole in the length is skipped, not cut, and the loop goes on,
        // so fields with lower offsets are still read whatever the table's order.
        if (f.source == orderwire::Source::kData && f.receivedOffset >= 0 &&
            f.receivedOffset + f.size <= length)
            std::memcpy(d.data() + f.dataOffset, bytes + f.receivedOffset,
                        static_cast<size_t>(f.size));
    }
    // The owner is one unsigned byte in the form and two in the record: 255 becomes 255, not -1.
    if (length >= 1) {
        const int16_t owner = bytes[0];
        std::memcpy(d.data() + D::kOwnerEmployee, &owner, 2);
    }
    if (length > 35) {
        const int16_t last = bytes[35];
        std::memcpy(d.data() + D::kLastEmployee, &last, 2);
    }
    return d;
}

// Forms are packed from m_doc and unpacked into m_back. The helpers fill the target with
// leftovers, damage the form and check the per-line tables, which are not part of the record bytes
// being compared.
class OrderUnpackDifferential : public RandomOrderFixture {
protected:
    // Earlier contents of the document that unpacking must not leave.
    void RandomEarlierContents(COrderDocument& doc) {
        switch (Uniform(0, 3)) {
        case 0: // an earlier, larger order, its lines recorded as sent
            // This overwrites m_doc, so a caller must have packed its own form before asking for
            // earlier contents.
            RandomOrder(*m_doc);
            for (int32_t b = 0; b < D::kBlocks; ++b)
                m_doc->SetLineCount(b, L::kLines);
            {
                const std::vector<uint8_t> form = Received(Pack(*m_doc));
                doc.UnpackOrder(form.data(), static_cast<int32_t>(form.size()));
                doc.TakeServerSnapshot();
            }
            break;
        case 1: // random bytes everywhere
            RandomBytes(doc.LiveData().Bytes(), D::kSize);
            break;
        case 2: // a cleared document
            doc.Clear();
            break;
        default: // one byte everywhere
            std::memset(doc.LiveData().Bytes(), 0x5A, D::kSize);
            break;
        }
        // The cases above mostly touch the record bytes, so the per-line tables and counts get
        // leftovers of their own, never zero, whichever case was drawn.
        for (int32_t i = Uniform(0, 40); i > 0; --i) {
            const int32_t b = Uniform(0, D::kBlocks - 1);
            doc.SetSentQuantity(b, Uniform(0, L::kLines - 1), 1.5f);
            doc.SetLineCount(b, Uniform(1, L::kLines));
        }
        if (Uniform(0, 1) == 0) {
            std::vector<double> used(L::kLines, 0.25);
            doc.AddComboUsedQuantities(Uniform(0, D::kBlocks - 1), used.data());
        }
    }

    // Where each section of a well-formed received form starts.
    static std::vector<size_t> SectionStarts(const std::vector<uint8_t>& form) {
        std::vector<size_t> starts;
        // The counts are followed without any bounds check, so the form must still be undamaged
        // here.
        size_t p = orderwire::kReceivedHeaderSize;
        while (p < form.size() && form[p] != orderwire::kEndTag) {
            starts.push_back(p);
            const int32_t count = Int16At(form.data() + p + 1);
            p += 1 + static_cast<size_t>(form[p] == orderwire::kLineTag
                                             ? orderwire::LineSectionSize(count)
                                             : orderwire::BillSectionSize(count));
        }
        return starts;
    }

    // Changes the form as a broken or strange transfer would; returns the
    // length to unpack.
    int32_t Damage(std::vector<uint8_t>& form) {
        const std::vector<size_t> starts = SectionStarts(form);
        const int32_t whole = static_cast<int32_t>(form.size());
        const int32_t kind = Uniform(0, 6);
        // Kinds 4 and 5 leave the form whole and kind 6 cuts it anywhere, even to length 0. A form
        // without sections can only be cut this way.
        if (kind >= 4 || starts.empty())
            return kind == 6 ? Uniform(0, whole) : whole;
        const size_t at =
            starts[static_cast<size_t>(Uniform(0, static_cast<int32_t>(starts.size()) - 1))];
        // Kind 1 drawn on a bill section finds no seat number to change and ends in the cut below,
        // as kind 3 does.
        int16_t value = 0;
        size_t where = at + 1;
        if (kind == 0) // a count out of range or too large for what follows
            value = static_cast<int16_t>(Uniform(-3, 205));
        else if (kind == 1 && form[at] == orderwire::kLineTag) { // another seat number
            where = at + 3;
            value = static_cast<int16_t>(Uniform(-3, 104));
        } else if (kind == 2) // the tag
            form[at] = static_cast<uint8_t>(Uniform(0, 40));
        else // cut inside this section
            return static_cast<int32_t>(at) + Uniform(0, 400);
        // Kind 2 has already written its tag; writing here too would also set the count to 0.
        if (kind != 2)
            std::memcpy(form.data() + where, &value, 2);
        return whole;
    }

    static void ThreeSeats(COrderDocument& doc) {
        doc.Clear();
        for (int32_t b : {0, 41, 99})
            for (int32_t l = 0; l < 3; ++l)
                doc.AddLine(b, 5 + l, 0, 2.0f, 0, 1.0, nullptr, 0);
    }

    // Differences are counted and checked once, so a failure gives one message instead of one for
    // each line.
    void ExpectEmptyLineTables(const COrderDocument& doc) {
        int32_t wrong = 0;
        for (int32_t b = 0; b < D::kBlocks; ++b) {
            wrong += doc.GetLineCount(b) != 0;
            for (int32_t l = 0; l < L::kLines; ++l)
                wrong +=
                    doc.GetSentQuantity(b, l) != 0.0f || doc.GetComboUsedQuantity(b, l) != 0.0f;
        }
        EXPECT_EQ(wrong, 0);
    }
};

} // namespace

TEST_F(OrderUnpackDifferential, RandomFormsGiveWhatAZeroedOrderReadingThemGives) {
    for (int32_t round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        RandomOrder(*m_doc);
        std::vector<uint8_t> form = Received(Pack(*m_doc));
        // A cut inside a section adds up to 400 bytes to its start and can pass the end of the
        // form, hence the limit.
        const int32_t length = std::min(Damage(form), static_cast<int32_t>(form.size()));
        RandomEarlierContents(*m_back);
        // Damaged forms must answer 1 as well: a bad section ends the reading but does not fail
        // the call.
        ASSERT_EQ(m_back->UnpackOrder(form.data(), length), 1);

        const std::vector<uint8_t> expected = ReferenceUnpack(form.data(), length);
        const uint8_t* got = m_back->LiveData().Bytes();
        const auto differs = std::mismatch(expected.begin(), expected.end(), got);
        // With no difference the mismatch is at the end, which is D::kSize; otherwise the failure
        // shows the offset of the first wrong byte.
        EXPECT_EQ(differs.first - expected.begin(), D::kSize) << "first differing byte";
        ExpectEmptyLineTables(*m_back);
        EXPECT_FALSE(m_back->IsModified());
    }
}

TEST_F(OrderUnpackDifferential, ClearingUndoesEveryWriterOfTheLineTables) {
    struct Case {
        const char* what;
        void (*write)(COrderDocument& doc, COrderDocument& source);
    };
    const Case cases[] = {
        {"SetSentQuantity",
         [](COrderDocument& doc, COrderDocument&) { doc.SetSentQuantity(99, 199, 3.0f); }},
        {"AddComboUsedQuantities",
         [](COrderDocument& doc, COrderDocument&) {
             std::vector<double> used(L::kLines, 1.0);
             doc.AddComboUsedQuantities(63, used.data());
         }},
        {"TakeServerSnapshot",
         [](COrderDocument& doc, COrderDocument&) {
             ThreeSeats(doc);
             doc.TakeServerSnapshot();
         }},
        {"MarkChangedBills",
         [](COrderDocument& doc, COrderDocument&) {
             ThreeSeats(doc);
             doc.MarkChangedBills();
         }},
        {"CompactBills",
         [](COrderDocument& doc, COrderDocument&) {
             ThreeSeats(doc);
             doc.CompactBills();
         }},
        {"CopyFrom",
         [](COrderDocument& doc, COrderDocument& source) {
             ThreeSeats(source);
             // The source needs both sent and combo quantities, so that the copy brings both
             // tables into the document.
             source.TakeServerSnapshot();
             std::vector<double> used(L::kLines, 1.0);
             source.AddComboUsedQuantities(7, used.data());
             doc.CopyFrom(source);
             source.Clear();
         }},
    };
    auto source = std::make_unique<COrderDocument>(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool byUnpack : {false, true}) {
            // The previous pass left a sent quantity on seat 12. Without this clearing it would
            // satisfy the check for written entries even if the writer did nothing.
            m_back->Clear();
            c.write(*m_back, *source);
            int32_t written = 0;
            for (int32_t b = 0; b < D::kBlocks; ++b)
                for (int32_t l = 0; l < L::kLines; ++l)
                    written += m_back->GetSentQuantity(b, l) != 0.0f ||
                               m_back->GetComboUsedQuantity(b, l) != 0.0f;
            // A writer that wrote nothing would make the emptiness check below pass without
            // proving anything.
            ASSERT_GT(written, 0);
            if (byUnpack) {
                const std::vector<uint8_t> form = Received(Pack(*m_doc));
                m_back->UnpackOrder(form.data(), static_cast<int32_t>(form.size()));
            } else {
                m_back->Clear();
            }
            ExpectEmptyLineTables(*m_back);
            // Written again after the clearing, the tables hold it again.
            m_back->SetSentQuantity(12, 34, 5.0f);
            EXPECT_EQ(m_back->GetSentQuantity(12, 34), 5.0f);
        }
    }
}
