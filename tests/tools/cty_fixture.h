// A hand-written piece of cty.dat: nested prefixes (K, KH6, KL7), zone and
// position overrides, exact calls, an entity of another award list, a name
// too long for the country list, and entities of exact calls only: one
// whose primary prefix cannot be a key (Bouvet), one reached through it
// (ITU HQ), one whose primary prefix holds a call of another (Kure Reef).
#pragma once

namespace kelvo {

inline constexpr char kCtyFragment[] =
    "United States of America: 5:  08:  NA:   37.60:    91.87:     5.0:  K:\n"
    "    K,W,N,AA,K6(3)[6],W6(3)[6],=KH6XYZ,\n"
    "    KG4<19.9/75.2>;\n"
    "Hawaii:                   31:  61:  OC:   21.12:   157.48:    10.0:  KH6:\n"
    "    KH6,KH7,=W1HI,=KH7ZA;\n"
    "Alaska:                   01:  01:  NA:   61.40:   148.87:     8.0:  KL:\n"
    "    KL7,KL,AL7;\n"
    "Sicily:                   15:  28:  EU:   37.50:   -14.00:    -1.0:  *IT9:\n"
    "    IT9,IW9;\n"
    "Italy:                    15:  28:  EU:   42.82:   -12.58:    -1.0:  I:\n"
    "    I,IT,IW,4U;\n"
    "Sov Mil Order of Malta:   15:  28:  EU:   41.90:   -12.43:    -1.0:  1A:\n"
    "    1A;\n"
    "Bouvet:                   38:  67:  AF:  -54.42:    -3.38:    -1.0:  3Y/b:\n"
    "    =3Y0J;\n"
    "ITU HQ:                   14:  28:  EU:   46.17:    -6.05:    -1.0:  4U1I:\n"
    "    =4U1ITU,=4U0ITU;\n"
    "Kure Reef:                31:  61:  OC:   28.40:   178.40:    10.0:  KH7Z:\n"
    "    =KH7ZK;\n";

}  // namespace kelvo
