// Country and currency tables of the NFS-e layer. Countries are kept as BACEN codes (the
// Central Bank's country table, 1058 Brazil); the national layout and several municipal
// layouts write ISO 3166-1 codes, and some an ISO 4217 numeric currency where the note holds
// the BACEN currency code. Every lookup returns the first row whose key equals the argument.
#include <iterator>
#include <string_view>

#include "fiscal/nfse/model/nfsex_conversao.h"

namespace nfse {

namespace {

struct TPaisNome {
  int codigo;                // BACEN
  std::string_view nome;     // as the BACEN table writes it: capitals, no accents
  std::string_view sigla;    // ISO 3166-1 alpha-2
  std::string_view observacao;
};

// Ascending BACEN codes. Several codes share one alpha-2 code (regions and old names).
constexpr TPaisNome kPaises[] = {
    {132, "AFEGANISTAO", "AF", ""},
    {175, "ALBANIA, REPUBLICA DA", "AL", ""},
    {230, "ALEMANHA", "DE", ""},
    {310, "BURKINA FASO", "BF", ""},
    {370, "ANDORRA", "AD", ""},
    {400, "ANGOLA", "AO", ""},
    {418, "ANGUILLA", "AI", ""},
    {434, "ANTIGUA E BARBUDA", "AG", ""},
    {477, "ANTILHAS HOLANDESAS", "NL", "Regiao da Holanda."},
    {531, "ARABIA SAUDITA", "SA", ""},
    {590, "ARGELIA", "DZ", ""},
    {639, "ARGENTINA", "AR", ""},
    {647, "ARMENIA, REPUBLICA DA", "AM", ""},
    {655, "ARUBA", "AW", ""},
    {698, "AUSTRALIA", "AU", ""},
    {728, "AUSTRIA", "AT", ""},
    {736, "AZERBAIJAO, REPUBLICA DO", "AZ", ""},
    {779, "BAHAMAS, ILHAS", "BS", ""},
    {809, "BAHREIN, ILHAS", "BH", ""},
    {817, "BANGLADESH", "BD", ""},
    {833, "BARBADOS", "BB", ""},
    {850, "BELARUS, REPUBLICA DA", "BY", ""},
    {876, "BELGICA", "BE", ""},
    {884, "BELIZE", "BZ", ""},
    {906, "BERMUDAS", "BM", ""},
    {930, "MIANMAR (BIRMANIA)", "MM", ""},
    {973, "BOLIVIA, ESTADO PLURINACIONAL DA", "BO", ""},
    {981, "BOSNIA-HERZEGOVINA (REPUBLICA DA)", "BA", ""},
    {1015, "BOTSUANA", "BW", ""},
    {1058, "BRASIL", "BR", ""},
    {1082, "BRUNEI", "BN", ""},
    {1112, "BULGARIA, REPUBLICA DA", "BG", ""},
    {1155, "BURUNDI", "BI", ""},
    {1198, "BUTAO", "BT", ""},
    {1279, "CABO VERDE, REPUBLICA DE", "CV", ""},
    {1376, "CAYMAN, ILHAS", "KY", ""},
    {1414, "CAMBOJA", "KH", ""},
    {1457, "CAMAROES", "CM", ""},
    {1490, "CANADA", "CA", ""},
    {1504, "GUERNSEY, ILHA DO CANAL (INCLUI ALDERNEY E SARK)", "GG", ""},
    {1508, "JERSEY, ILHA DO CANAL", "JE", ""},
    {1511, "CANARIAS, ILHAS", "ES", "Regiao administrativa da Espanha."},
    {1538, "CAZAQUISTAO, REPUBLICA DO", "KZ", ""},
    {1546, "CATAR", "QA", ""},
    {1589, "CHILE", "CL", ""},
    {1600, "CHINA, REPUBLICA POPULAR", "CN", ""},
    {1619, "FORMOSA (TAIWAN)", "TW", ""},
    {1635, "CHIPRE", "CY", ""},
    {1651, "COCOS(KEELING),ILHAS", "CC", ""},
    {1694, "COLOMBIA", "CO", ""},
    {1732, "COMORES, ILHAS", "KM", ""},
    {1775, "CONGO", "CG", ""},
    {1830, "COOK, ILHAS", "CK", ""},
    {1872, "COREIA (DO NORTE), REP.POP.DEMOCRATICA", "KP", ""},
    {1902, "COREIA (DO SUL), REPUBLICA DA", "KR", ""},
    {1937, "COSTA DO MARFIM", "CI", ""},
    {1953, "CROACIA (REPUBLICA DA)", "HR", ""},
    {1961, "COSTA RICA", "CR", ""},
    {1988, "COVEITE", "KW", "Nome antigo do pais (Kuwait)."},
    {1996, "CUBA", "CU", ""},
    {2003, "CURACAO", "CW", ""},
    {2291, "BENIN", "BJ", ""},
    {2321, "DINAMARCA", "DK", ""},
    {2356, "DOMINICA,ILHA", "DM", ""},
    {2399, "EQUADOR", "EC", ""},
    {2402, "EGITO", "EG", ""},
    {2437, "ERITREIA", "ER", ""},
    {2445, "EMIRADOS ARABES UNIDOS", "AE", ""},
    {2453, "ESPANHA", "ES", ""},
    {2461, "ESLOVENIA, REPUBLICA DA", "SI", ""},
    {2470, "ESLOVACA, REPUBLICA", "SK", ""},
    {2496, "ESTADOS UNIDOS", "US", ""},
    {2518, "ESTONIA, REPUBLICA DA", "EE", ""},
    {2534, "ETIOPIA", "ET", ""},
    {2550, "FALKLAND (ILHAS MALVINAS)", "FK", ""},
    {2593, "FEROE, ILHAS", "FO", ""},
    {2674, "FILIPINAS", "PH", ""},
    {2712, "FINLANDIA", "FI", ""},
    {2755, "FRANCA", "FR", ""},
    {2810, "GABAO", "GA", ""},
    {2852, "GAMBIA", "GM", ""},
    {2895, "GANA", "GH", ""},
    {2917, "GEORGIA, REPUBLICA DA", "GE", ""},
    {2933, "GIBRALTAR", "GI", ""},
    {2976, "GRANADA", "GD", ""},
    {3018, "GRECIA", "GR", ""},
    {3050, "GROENLANDIA", "GL", ""},
    {3093, "GUADALUPE", "GP", ""},
    {3131, "GUAM", "GU", ""},
    {3174, "GUATEMALA", "GT", ""},
    {3255, "GUIANA FRANCESA", "GF", ""},
    {3298, "GUINE", "GN", ""},
    {3310, "GUINE-EQUATORIAL", "GQ", ""},
    {3344, "GUINE-BISSAU", "GW", ""},
    {3379, "GUIANA", "GY", ""},
    {3417, "HAITI", "HT", ""},
    {3450, "HONDURAS", "HN", ""},
    {3514, "HONG KONG", "HK", ""},
    {3557, "HUNGRIA, REPUBLICA DA", "HU", ""},
    {3573, "IEMEN", "YE", ""},
    {3595, "MAN, ILHA DE", "IM", ""},
    {3611, "INDIA", "IN", ""},
    {3654, "INDONESIA", "ID", ""},
    {3697, "IRAQUE", "IQ", ""},
    {3727, "IRA, REPUBLICA ISLAMICA DO", "IR", ""},
    {3751, "IRLANDA", "IE", ""},
    {3794, "ISLANDIA", "IS", ""},
    {3832, "ISRAEL", "IL", ""},
    {3867, "ITALIA", "IT", ""},
    {3913, "JAMAICA", "JM", ""},
    {3964, "JOHNSTON, ILHAS", "US", "Territorio sob soberania dos EUA."},
    {3999, "JAPAO", "JP", ""},
    {4030, "JORDANIA", "JO", ""},
    {4111, "KIRIBATI", "KI", ""},
    {4200, "LAOS, REP.POP.DEMOCR.DO", "LA", ""},
    {4235, "LEBUAN,ILHAS", "MY", "Regiao administrativa da Malasia."},
    {4260, "LESOTO", "LS", ""},
    {4278, "LETONIA, REPUBLICA DA", "LV", ""},
    {4316, "LIBANO", "LB", ""},
    {4340, "LIBERIA", "LR", ""},
    {4383, "LIBIA", "LY", ""},
    {4405, "LIECHTENSTEIN", "LI", ""},
    {4421, "LITUANIA, REPUBLICA DA", "LT", ""},
    {4456, "LUXEMBURGO", "LU", ""},
    {4472, "MACAU", "MO", ""},
    {4499, "MACEDONIA DO NORTE", "MK", ""},
    {4502, "MADAGASCAR", "MG", ""},
    {4525, "MADEIRA, ILHA DA", "PT", "Regiao administrativa de Portugal."},
    {4553, "MALASIA", "MY", ""},
    {4588, "MALAVI", "MW", ""},
    {4618, "MALDIVAS", "MV", ""},
    {4642, "MALI", "ML", ""},
    {4677, "MALTA", "MT", ""},
    {4723, "MARIANAS DO NORTE", "MP", ""},
    {4740, "MARROCOS", "MA", ""},
    {4766, "MARSHALL,ILHAS", "MH", ""},
    {4774, "MARTINICA", "MQ", ""},
    {4855, "MAURICIO", "MU", ""},
    {4880, "MAURITANIA", "MR", ""},
    {4885, "MAYOTTE (ILHAS FRANCESAS)", "YT", ""},
    {4901, "MIDWAY, ILHAS", "US", "Territorio sob soberania dos EUA."},
    {4936, "MEXICO", "MX", ""},
    {4944, "MOLDAVIA, REPUBLICA DA", "MD", ""},
    {4952, "MONACO", "MC", ""},
    {4979, "MONGOLIA", "MN", ""},
    {4985, "MONTENEGRO", "ME", ""},
    {4995, "MICRONESIA", "FM", ""},
    {5010, "MONTSERRAT,ILHAS", "MS", ""},
    {5053, "MOCAMBIQUE", "MZ", ""},
    {5070, "NAMIBIA", "NA", ""},
    {5088, "NAURU", "NR", ""},
    {5118, "CHRISTMAS,ILHA (NAVIDAD)", "CX", ""},
    {5177, "NEPAL", "NP", ""},
    {5215, "NICARAGUA", "NI", ""},
    {5258, "NIGER", "NE", ""},
    {5282, "NIGERIA", "NG", ""},
    {5312, "NIUE,ILHA", "NU", ""},
    {5355, "NORFOLK,ILHA", "NF", ""},
    {5380, "NORUEGA", "NO", ""},
    {5428, "NOVA CALEDONIA", "NC", ""},
    {5452, "PAPUA NOVA GUINE", "PG", ""},
    {5487, "NOVA ZELANDIA", "NZ", ""},
    {5517, "VANUATU", "VU", ""},
    {5568, "OMA", "OM", ""},
    {5665, "PACIFICO,ILHAS DO (POSSESSAO DOS EUA)", "UM", ""},
    {5738, "PAISES BAIXOS (HOLANDA)", "NL", ""},
    {5754, "PALAU", "PW", ""},
    {5762, "PAQUISTAO", "PK", ""},
    {5780, "PALESTINA", "PS", ""},
    {5800, "PANAMA", "PA", ""},
    {5860, "PARAGUAI", "PY", ""},
    {5894, "PERU", "PE", ""},
    {5932, "PITCAIRN,ILHA", "PN", ""},
    {5991, "POLINESIA FRANCESA", "PF", ""},
    {6033, "POLONIA, REPUBLICA DA", "PL", ""},
    {6076, "PORTUGAL", "PT", ""},
    {6114, "PORTO RICO", "PR", ""},
    {6238, "QUENIA", "KE", ""},
    {6254, "QUIRGUIZ, REPUBLICA", "KG", ""},
    {6289, "REINO UNIDO", "GB", ""},
    {6408, "REPUBLICA CENTRO-AFRICANA", "CF", ""},
    {6475, "REPUBLICA DOMINICANA", "DO", ""},
    {6602, "REUNIAO, ILHA", "RE", ""},
    {6653, "ZIMBABUE", "ZW", ""},
    {6700, "ROMENIA", "RO", ""},
    {6750, "RUANDA", "RW", ""},
    {6769, "RUSSIA, FEDERACAO DA", "RU", ""},
    {6777, "SALOMAO, ILHAS", "SB", ""},
    {6781, "SAINT KITTS E NEVIS", "KN",
     "Mesmo pais: SAINT KITTS E NEVIS ou SAO CRISTOVAO E NEVES."},
    {6858, "SAARA OCIDENTAL", "EH", ""},
    {6874, "EL SALVADOR", "SV", ""},
    {6904, "SAMOA", "WS", ""},
    {6912, "SAMOA AMERICANA", "AS", ""},
    {6955, "SAO CRISTOVAO E NEVES,ILHAS", "KN", ""},
    {6971, "SAN MARINO", "SM", ""},
    {6980, "SAO MARTINHO, ILHA DE (PARTE FRANCESA)", "MF", ""},
    {6998, "SAO MARTINHO, ILHA DE (PARTE HOLANDESA)", "SX", ""},
    {7005, "SAO PEDRO E MIQUELON", "PM", ""},
    {7056, "SAO VICENTE E GRANADINAS", "VC", ""},
    {7102, "SANTA HELENA", "SH", ""},
    {7153, "SANTA LUCIA", "LC", ""},
    {7200, "SAO TOME E PRINCIPE, ILHAS", "ST", ""},
    {7285, "SENEGAL", "SN", ""},
    {7315, "SEYCHELLES", "SC", ""},
    {7358, "SERRA LEOA", "SL", ""},
    {7370, "SERVIA", "RS", ""},
    {7412, "CINGAPURA", "SG", ""},
    {7447, "SIRIA, REPUBLICA ARABE DA", "SY", ""},
    {7480, "SOMALIA", "SO", ""},
    {7501, "SRI LANKA", "LK", ""},
    {7544, "ESWATINI", "SZ", "Pais ISO com nome atualizado (ex-Suazilandia)."},
    {7560, "AFRICA DO SUL", "ZA", ""},
    {7595, "SUDAO", "SD", ""},
    {7600, "SUDAO DO SUL", "SS", ""},
    {7641, "SUECIA", "SE", ""},
    {7676, "SUICA", "CH", ""},
    {7706, "SURINAME", "SR", ""},
    {7722, "TADJIQUISTAO, REPUBLICA DO", "TJ", ""},
    {7765, "TAILANDIA", "TH", ""},
    {7803, "TANZANIA, REP.UNIDA DA", "TZ", ""},
    {7820, "TERRITORIO BRIT.OC.INDICO", "IO", ""},
    {7838, "DJIBUTI", "DJ", ""},
    {7889, "CHADE", "TD", ""},
    {7919, "TCHECA, REPUBLICA", "CZ", ""},
    {7951, "TIMOR LESTE", "TL", ""},
    {8001, "TOGO", "TG", ""},
    {8052, "TOQUELAU,ILHAS", "TK", ""},
    {8109, "TONGA", "TO", ""},
    {8150, "TRINIDAD E TOBAGO", "TT", ""},
    {8206, "TUNISIA", "TN", ""},
    {8230, "TURCAS E CAICOS,ILHAS", "TC", ""},
    {8249, "TURCOMENISTAO, REPUBLICA DO", "TM", ""},
    {8273, "TURQUIA", "TR", ""},
    {8281, "TUVALU", "TV", ""},
    {8311, "UCRANIA", "UA", ""},
    {8338, "UGANDA", "UG", ""},
    {8451, "URUGUAI", "UY", ""},
    {8478, "UZBEQUISTAO, REPUBLICA DO", "UZ", ""},
    {8486, "VATICANO, EST.DA CIDADE DO", "VA", ""},
    {8508, "VENEZUELA", "VE", ""},
    {8583, "VIETNA", "VN", ""},
    {8630, "VIRGENS,ILHAS (BRITANICAS)", "VG", ""},
    {8664, "VIRGENS,ILHAS (E.U.A.)", "VI", ""},
    {8702, "FIJI", "FJ", ""},
    {8737, "WAKE, ILHA", "US", "Territorio sob soberania dos EUA."},
    {8885, "CONGO, REPUBLICA DEMOCRATICA DO", "CD", ""},
    {8907, "ZAMBIA", "ZM", ""},
    {8958, "ZONA DO CANAL DO PANAMA", "PA", "Região do Panama."},
};
static_assert(std::size(kPaises) == 248);

struct TPaisISO {
  std::string_view sigla;  // ISO 3166-1 alpha-2
  int numerico;            // ISO 3166-1 numeric
  int codigo;              // BACEN
};

// One row per alpha-2 code; every alpha-2, numeric and BACEN code occurs once.
constexpr TPaisISO kPaisesISO[] = {
    {"AD", 20, 370},    {"AE", 784, 2445},  {"AF", 4, 132},     {"AG", 28, 434},
    {"AI", 660, 418},   {"AL", 8, 175},     {"AM", 51, 647},    {"AO", 24, 400},
    {"AQ", 10, 420},    {"AR", 32, 639},    {"AS", 16, 6912},   {"AT", 40, 728},
    {"AU", 36, 698},    {"AW", 533, 655},   {"AZ", 31, 736},    {"BA", 70, 981},
    {"BB", 52, 833},    {"BD", 50, 817},    {"BE", 56, 876},    {"BF", 854, 310},
    {"BG", 100, 1112},  {"BH", 48, 809},    {"BI", 108, 1155},  {"BJ", 204, 2291},
    {"BL", 652, 6939},  {"BM", 60, 906},    {"BN", 96, 1082},   {"BO", 68, 973},
    {"BQ", 535, 990},   {"BR", 76, 1058},   {"BS", 44, 779},    {"BT", 64, 1198},
    {"BV", 74, 1023},   {"BW", 72, 1015},   {"BY", 112, 850},   {"BZ", 84, 884},
    {"CA", 124, 1490},  {"CC", 166, 1651},  {"CD", 180, 8885},  {"CF", 140, 6408},
    {"CG", 178, 1775},  {"CH", 756, 7676},  {"CI", 384, 1937},  {"CK", 184, 1830},
    {"CL", 152, 1589},  {"CM", 120, 1457},  {"CN", 156, 1600},  {"CO", 170, 1694},
    {"CR", 188, 1961},  {"CU", 192, 1996},  {"CV", 132, 1279},  {"CW", 531, 200},
    {"CX", 162, 5118},  {"CY", 196, 1635},  {"CZ", 203, 7919},  {"DE", 276, 230},
    {"DJ", 262, 7838},  {"DK", 208, 2321},  {"DM", 212, 2356},  {"DO", 214, 6475},
    {"DZ", 12, 590},    {"EC", 218, 2399},  {"EE", 233, 2518},  {"EG", 818, 2402},
    {"EH", 732, 6858},  {"ER", 232, 2437},  {"ES", 724, 2453},  {"ET", 231, 2534},
    {"FI", 246, 2712},  {"FJ", 242, 8702},  {"FK", 238, 2550},  {"FM", 583, 4995},
    {"FO", 234, 2593},  {"FR", 250, 2755},  {"GA", 266, 2810},  {"GB", 826, 6289},
    {"GD", 308, 2976},  {"GE", 268, 2917},  {"GF", 254, 3255},  {"GG", 831, 3212},
    {"GH", 288, 2895},  {"GI", 292, 2933},  {"GL", 304, 3050},  {"GM", 270, 2852},
    {"GN", 324, 3298},  {"GP", 312, 3093},  {"GQ", 226, 3310},  {"GR", 300, 3018},
    {"GS", 239, 2925},  {"GT", 320, 3174},  {"GU", 316, 3131},  {"GW", 624, 3344},
    {"GY", 328, 3379},  {"HK", 344, 3514},  {"HM", 334, 3433},  {"HN", 340, 3450},
    {"HR", 191, 1953},  {"HT", 332, 3417},  {"HU", 348, 3557},  {"ID", 360, 3654},
    {"IE", 372, 3751},  {"IL", 376, 3832},  {"IM", 833, 3595},  {"IN", 356, 3611},
    {"IO", 86, 7820},   {"IQ", 368, 3697},  {"IR", 364, 3727},  {"IS", 352, 3794},
    {"IT", 380, 3867},  {"JE", 832, 3930},  {"JM", 388, 3913},  {"JO", 400, 4030},
    {"JP", 392, 3999},  {"KE", 404, 6238},  {"KG", 417, 6254},  {"KH", 116, 1414},
    {"KI", 296, 4111},  {"KM", 174, 1732},  {"KN", 659, 6955},  {"KP", 408, 1872},
    {"KR", 410, 1902},  {"KW", 414, 1988},  {"KY", 136, 1376},  {"KZ", 398, 1538},
    {"LA", 418, 4200},  {"LB", 422, 4316},  {"LC", 662, 7153},  {"LI", 438, 4405},
    {"LK", 144, 7501},  {"LR", 430, 4340},  {"LS", 426, 4260},  {"LT", 440, 4421},
    {"LU", 442, 4456},  {"LV", 428, 4278},  {"LY", 434, 4383},  {"MA", 504, 4740},
    {"MC", 492, 4952},  {"MD", 498, 4944},  {"ME", 499, 4985},  {"MF", 663, 6980},
    {"MG", 450, 4502},  {"MH", 584, 4766},  {"MK", 807, 4499},  {"ML", 466, 4642},
    {"MM", 104, 930},   {"MN", 496, 4979},  {"MO", 446, 4472},  {"MP", 580, 4723},
    {"MQ", 474, 4774},  {"MR", 478, 4880},  {"MS", 500, 5010},  {"MT", 470, 4677},
    {"MU", 480, 4855},  {"MV", 462, 4618},  {"MW", 454, 4588},  {"MX", 484, 4936},
    {"MY", 458, 4553},  {"MZ", 508, 5053},  {"NA", 516, 5070},  {"NC", 540, 5428},
    {"NE", 562, 5258},  {"NF", 574, 5355},  {"NG", 566, 5282},  {"NI", 558, 5215},
    {"NL", 528, 5738},  {"NO", 578, 5380},  {"NP", 524, 5177},  {"NR", 520, 5088},
    {"NU", 570, 5312},  {"NZ", 554, 5487},  {"OM", 512, 5568},  {"PA", 591, 5800},
    {"PE", 604, 5894},  {"PF", 258, 5991},  {"PG", 598, 5452},  {"PH", 608, 2674},
    {"PK", 586, 5762},  {"PL", 616, 6033},  {"PM", 666, 7005},  {"PN", 612, 5932},
    {"PR", 630, 6114},  {"PS", 275, 5780},  {"PT", 620, 6076},  {"PW", 585, 5754},
    {"PY", 600, 5860},  {"QA", 634, 1546},  {"RE", 638, 6602},  {"RO", 642, 6700},
    {"RS", 688, 7370},  {"RU", 643, 6769},  {"RW", 646, 6750},  {"SA", 682, 531},
    {"SB", 90, 6777},   {"SC", 690, 7315},  {"SD", 729, 7595},  {"SE", 752, 7641},
    {"SG", 702, 7412},  {"SH", 654, 7102},  {"SI", 705, 2461},  {"SJ", 744, 7552},
    {"SK", 703, 2470},  {"SL", 694, 7358},  {"SM", 674, 6971},  {"SN", 686, 7285},
    {"SO", 706, 7480},  {"SR", 740, 7706},  {"SS", 728, 7600},  {"ST", 678, 7200},
    {"SV", 222, 6874},  {"SX", 534, 6998},  {"SY", 760, 7447},  {"SZ", 748, 7544},
    {"TC", 796, 8230},  {"TD", 148, 7889},  {"TF", 260, 7811},  {"TG", 768, 8001},
    {"TH", 764, 7765},  {"TJ", 762, 7722},  {"TK", 772, 8052},  {"TL", 626, 7951},
    {"TM", 795, 8249},  {"TN", 788, 8206},  {"TO", 776, 8109},  {"TR", 792, 8273},
    {"TT", 780, 8150},  {"TV", 798, 8281},  {"TW", 158, 1619},  {"TZ", 834, 7803},
    {"UA", 804, 8311},  {"UG", 800, 8338},  {"UM", 581, 5665},  {"US", 840, 2496},
    {"UY", 858, 8451},  {"UZ", 860, 8478},  {"VA", 336, 8486},  {"VC", 670, 7056},
    {"VE", 862, 8508},  {"VG", 92, 8630},   {"VI", 850, 8664},  {"VN", 704, 8583},
    {"VU", 548, 5517},  {"WF", 876, 8753},  {"WS", 882, 6904},  {"YE", 887, 3573},
    {"YT", 175, 4898},  {"ZA", 710, 7560},  {"ZM", 894, 8907},  {"ZW", 716, 6653},
};
static_assert(std::size(kPaisesISO) == 248);

struct TMoeda {
  int codigo;    // BACEN
  int numerico;  // ISO 4217
};

// 218, 671 and 831 give the numeric code of the currency they replaced (ZWL, MRO, BYR).
constexpr TMoeda kMoedas[] = {
    {5, 971},   {9, 230},   {15, 764},  {20, 590},  {30, 68},   {35, 936},  {40, 188},
    {45, 222},  {51, 558},  {55, 208},  {60, 352},  {65, 578},  {70, 752},  {75, 203},
    {90, 270},  {95, 12},   {100, 414}, {105, 48},  {115, 368}, {125, 400}, {130, 434},
    {132, 807}, {133, 941}, {134, 938}, {135, 788}, {136, 728}, {139, 504}, {145, 784},
    {150, 36},  {155, 44},  {160, 60},  {165, 124}, {170, 328}, {173, 516}, {175, 52},
    {180, 84},  {185, 96},  {190, 136}, {195, 702}, {197, 990}, {200, 242}, {205, 344},
    {210, 780}, {218, 932}, {230, 388}, {235, 430}, {250, 90},  {255, 968}, {260, 704},
    {275, 51},  {295, 132}, {328, 533}, {345, 348}, {363, 976}, {365, 108}, {368, 174},
    {380, 953}, {390, 262}, {398, 324}, {406, 969}, {420, 646}, {440, 332}, {450, 600},
    {460, 980}, {470, 392}, {482, 981}, {490, 8},   {495, 340}, {500, 694}, {503, 498},
    {506, 946}, {530, 292}, {535, 818}, {545, 238}, {560, 422}, {570, 654}, {575, 760},
    {585, 748}, {603, 426}, {607, 944}, {608, 934}, {612, 977}, {622, 943}, {625, 232},
    {630, 566}, {635, 973}, {640, 901}, {642, 949}, {660, 604}, {665, 64},  {670, 478},
    {671, 478}, {680, 776}, {685, 446}, {706, 32},  {715, 152}, {720, 170}, {721, 970},
    {725, 192}, {730, 214}, {735, 608}, {741, 484}, {745, 858}, {755, 72},  {760, 454},
    {766, 967}, {770, 320}, {775, 104}, {778, 598}, {780, 418}, {785, 710}, {790, 986},
    {795, 156}, {800, 634}, {805, 512}, {810, 886}, {815, 364}, {820, 682}, {825, 116},
    {828, 458}, {830, 643}, {831, 974}, {835, 972}, {840, 480}, {845, 524}, {850, 690},
    {855, 144}, {860, 356}, {865, 360}, {870, 462}, {875, 586}, {880, 376}, {892, 417},
    {893, 860}, {905, 50},  {912, 882}, {913, 398}, {915, 496}, {920, 548}, {925, 408},
    {930, 410}, {946, 834}, {950, 404}, {955, 800}, {960, 706}, {975, 985},
};
static_assert(std::size(kMoedas) == 146);

const TPaisNome* PaisPorCodigo(int codigo) {
  for (const TPaisNome& p : kPaises)
    if (p.codigo == codigo) return &p;
  return nullptr;
}

}  // namespace

std::string CodigoPaisToSiglaPais(int codigo) {
  const TPaisNome* p = PaisPorCodigo(codigo);
  return p ? std::string(p->sigla) : std::string();
}

std::string CodigoPaisToNomePais(int codigo) {
  const TPaisNome* p = PaisPorCodigo(codigo);
  return p ? std::string(p->nome) : std::string();
}

int SiglaPaisToCodigoPais(const std::string& sigla) {
  for (const TPaisISO& p : kPaisesISO)
    if (p.sigla == sigla) return p.codigo;
  return 0;
}

int CodigoPaisToCodigoISO(int codigo) {
  for (const TPaisISO& p : kPaisesISO)
    if (p.codigo == codigo) return p.numerico;
  return 0;
}

int CodigoISOToCodigoPais(int codigoISO) {
  for (const TPaisISO& p : kPaisesISO)
    if (p.numerico == codigoISO) return p.codigo;
  return 0;
}

int CodigoMoedaToCodigoISO(int codigo) {
  for (const TMoeda& m : kMoedas)
    if (m.codigo == codigo) return m.numerico;
  return 0;
}

}  // namespace nfse
