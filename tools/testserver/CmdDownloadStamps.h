#pragma once
// The version stamps the test server holds for the versioned download: every
// table and every chunk at the sample's stamp 1, changed by control-file
// lines so that a test can make one table or chunk differ after a given
// connection:
//   stamp NAME N [from CONNECTION]
//     NAME: settings locations reasons popups menu employees paymodes agenda
//           commerce printers eft
//   chunk items|positions|keypages|employees INDEX... N [from CONNECTION]
//     positions and keypages count menu-major over every menu: position chunk
//     j of menu m is m x 40 + j, key-page group k of menu m is m x 10 + k
// A line without "from" applies to every connection; lines apply in order.
#include <cstdint>

class CSession;

struct ServerStamps {
    int16_t settings;
    int16_t locations;
    int16_t reasons;
    int16_t popups;
    int16_t menu;
    int16_t employees;
    int16_t paymodes;
    int16_t agenda;
    int16_t commerce;
    int16_t printers;
    int16_t eft;
    int16_t items[100];
    int16_t positions[16 * 40];
    int16_t keyPages[16 * 10];
    int16_t employeeChunks[10];
};

// The stamps in force for the session's connection.
ServerStamps ReadServerStamps(const CSession& session);

// Int16 vectors as they travel: little-endian.
void EncodeStamps(const int16_t* stamps, int32_t count, uint8_t* out);
void DecodeStamps(const uint8_t* in, int32_t count, int16_t* stamps);
