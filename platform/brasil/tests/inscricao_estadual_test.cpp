#include "platform/brasil/inscricao_estadual.h"

#include <gtest/gtest.h>

namespace brasil {
namespace {

// Valid rows marked "published" are the states' own worked examples; the others, and every
// corrupted row (one check digit or a fixed part changed), were checked by a separate
// implementation of each state's rule.
TEST(IEValida, RegraDeCadaEstado) {
  struct Caso {
    const char* uf;
    const char* ie;
    bool valida;
  };
  const Caso kCasos[] = {
      {"AC", "01.004.823/001-12", true},  // published
      {"AC", "01.004.823/001-13", false},
      {"AC", "0200482300194", false},     // check digits right, prefix not 01
      {"AL", "24000004-8", true},  // published
      {"AL", "24000004-9", false},
      {"AP", "03.012.345-9", true},  // published; first range
      {"AP", "03.012.345-0", false},
      {"AP", "030170071", true},  // second range: 11 - remainder = 11 gives 1
      {"AP", "030190231", true},  // third range
      {"AM", "04.155.245-8", true},
      {"AM", "04.155.245-7", false},
      {"BA", "123456-63", true},   // published: 8 digits, modulo 10
      {"BA", "612345-57", true},   // published: 8 digits, modulo 11
      {"BA", "1000003-06", true},  // published: 9 digits, modulo 10
      {"BA", "160000005", true},   // 9 digits, second digit 6: modulo 11
      {"BA", "91234518", true},    // 8 digits, first digit 9: modulo 11
      {"BA", "81234534", true},    // 8 digits, first digit 8: modulo 10
      {"BA", "123456-64", false},
      {"BA", "612345-47", false},
      {"BA", "1000003-07", false},
      {"CE", "06000001-5", true},  // published
      {"CE", "06000001-6", false},
      {"DF", "073.00001.001-09", true},  // published
      {"DF", "073.00001.001-08", false},
      {"DF", "0830000100172", true},  // prefix 08
      {"ES", "99999999-0", true},  // published
      {"ES", "99999999-1", false},
      {"GO", "10.987.654-7", true},  // published
      {"GO", "10.987.654-8", false},
      {"GO", "101031051", true},   // remainder 1 inside 10103105-10119997 gives 1
      {"GO", "101200030", true},   // remainder 1 outside it gives 0
      {"GO", "101200031", false},
      {"GO", "110944020", true},   // 11094402 takes 0 or 1
      {"GO", "110944021", true},
      {"GO", "110944022", false},
      {"GO", "209876549", false},  // check digit right, prefix not 10, 11 or 15
      {"MA", "12000038-5", true},  // published
      {"MA", "12000038-6", false},
      {"MT", "0013000001-9", true},  // published
      {"MT", "130000019", true},     // leading zeros left out
      {"MT", "0013000001-8", false},
      {"MS", "28.312.345-1", true},
      {"MS", "500000018", true},  // prefix 50
      {"MS", "28.312.345-2", false},
      {"MG", "062.307.904/0081", true},  // published
      {"MG", "062.307.904/0082", false},
      {"MG", "062.307.904/0091", false},  // first check digit
      {"PA", "15-999999-5", true},  // published
      {"PA", "15-999999-6", false},
      {"PB", "06000001-5", true},  // published
      {"PB", "06000001-4", false},
      {"PR", "123.45678-50", true},  // published
      {"PR", "123.45678-51", false},
      {"PR", "123.45678-40", false},
      {"PE", "0321418-40", true},          // published: 9 digits
      {"PE", "18.1.001.0000004-9", true},  // published: older 14 digits
      {"PE", "18100100100001", true},      // remainder 0: 11 counts as 1
      {"PE", "0321418-41", false},
      {"PE", "18.1.001.0000004-8", false},
      {"PI", "19.301.656-7", true},  // published
      {"PI", "19.301.656-8", false},
      {"RJ", "99.999.99-3", true},  // published
      {"RJ", "99.999.99-4", false},
      {"RN", "20.040.040-1", true},    // published: 9 digits
      {"RN", "20.0.040.040-0", true},  // published: 10 digits
      {"RN", "20.040.040-2", false},
      {"RN", "20.0.040.040-1", false},
      {"RS", "224/3658792", true},  // published
      {"RS", "224/3658793", false},
      {"RO", "0000000062521-3", true},  // published: 14 digits
      {"RO", "101.62521-3", true},      // published: older 9 digits
      {"RO", "00000000625281", true},  // remainder 0: 11 counts as 1
      {"RO", "101625281", true},
      {"RO", "0000000062521-4", false},
      {"RO", "101.62521-4", false},
      {"RR", "24006628-1", true},  // published
      {"RR", "24006628-2", false},
      {"RR", "250066283", false},  // check digit right, prefix not 24
      {"SC", "251.040.852", true},  // published
      {"SC", "251.040.853", false},
      {"SP", "110.042.490.114", true},   // published
      {"SP", "P-01100424.3/002", true},  // published: rural producer
      {"SP", "110.042.490.115", false},
      {"SP", "110.042.491.114", false},  // first check digit
      {"SP", "P-01100424.4/002", false},
      {"SE", "27123456-3", true},  // published
      {"SE", "27123456-4", false},
      {"TO", "29.01.022783-6", true},  // published: 11 digits
      {"TO", "29022783-6", true},      // published: 9 digits
      {"TO", "29.01.022783-7", false},
      {"TO", "29.04.022783-6", false},  // company type 04 does not exist
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(std::string(c.uf) + " " + c.ie);
    EXPECT_EQ(IEValida(c.ie, c.uf), c.valida);
  }
}

TEST(IEValida, IsentoSeparadoresEEstado) {
  struct Caso {
    const char* uf;
    const char* ie;
    bool valida;
  };
  const Caso kCasos[] = {
      {"SP", "ISENTO", true},
      {"RJ", "isento", true},
      {"AC", " Isento ", true},
      {"SP", "ISENTA", false},
      {"SP", "ISEN TO", false},
      {"XX", "ISENTO", false},           // unknown state
      {"", "110042490114", false},
      {"sp", "110042490114", true},      // the state's case is ignored
      {"SP", " 110 042 490 114 ", true},  // blanks are separators
      {"SP", "11004249011A", false},
      {"SP", "110042490114*", false},
      {"RJ", "P011004243002", false},  // the P form is São Paulo's only
      {"SP", "P", false},
      {"SP", "", false},
      {"SP", "11004249011", false},    // one digit short
      {"SP", "1100424901140", false},  // one digit over
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(std::string(c.uf) + " [" + c.ie + "]");
    EXPECT_EQ(IEValida(c.ie, c.uf), c.valida);
  }
}

}  // namespace
}  // namespace brasil
