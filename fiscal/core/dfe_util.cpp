#include "fiscal/core/dfe_util.h"

#include <cstdio>

#include <algorithm>
#include <array>
#include <chrono>
#include <iterator>
#include <random>
#include <string_view>

#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/core/dfe_exception.h"
#include "platform/brasil/documentos.h"
#include "platform/brasil/ibge.h"
#include "platform/brasil/inscricao_estadual.h"
#include "platform/brasil/ufs.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace dfe {

namespace {

// Value of a character in the check-digit sums: its code minus that of "0", so digits are
// 0-9 and (in the alphanumeric CNPJ) "A" is 17.
int Valor(char c) { return static_cast<unsigned char>(c) - '0'; }

// Mod-11 digit: weights from the rightmost character, pesoInicial rising to pesoFinal and
// starting again; remainder 0 or 1 gives 0, otherwise 11 - remainder.
int Modulo11(std::string_view texto, int pesoInicial, int pesoFinal) {
  int soma = 0;
  int peso = pesoInicial;
  for (auto it = texto.rbegin(); it != texto.rend(); ++it) {
    soma += Valor(*it) * peso;
    peso = peso == pesoFinal ? pesoInicial : peso + 1;
  }
  const int resto = ((soma % 11) + 11) % 11;
  return resto <= 1 ? 0 : 11 - resto;
}

// Field i (1-based) of the key, as an integer; 0 when it is not a number.
int CampoInt(const std::string& chave, int inicio, int tamanho) {
  return rtl::StrToIntDef(rtl::Copy(chave, inicio, tamanho), 0);
}

// A key field: left-padded with zeros to its width, a longer text cut to its first
// characters, so the key keeps its 44 positions.
std::string CampoChave(const std::string& texto, int largura) {
  return rtl::Copy(rtl::PadLeft(texto, largura, '0'), 1, largura);
}
std::string CampoChave(int valor, int largura) { return CampoChave(rtl::IntToStr(valor), largura); }

// The 20 forbidden numeric codes of 7 or 8 digits: one digit repeated, then the ascending
// runs starting at 1, 2, ..., 9 and 0 that wrap from 9 to 0.
constexpr std::array<int, 20> CodigosProibidos(int digitos) {
  std::array<int, 20> codigos{};
  for (int d = 0; d < 10; ++d) {
    int repetido = 0;
    int sequencia = 0;
    const int inicio = (d + 1) % 10;
    for (int i = 0; i < digitos; ++i) {
      repetido = repetido * 10 + d;
      sequencia = sequencia * 10 + (inicio + i) % 10;
    }
    codigos[static_cast<std::size_t>(d)] = repetido;
    codigos[static_cast<std::size_t>(10 + d)] = sequencia;
  }
  return codigos;
}
constexpr auto kProibidos7 = CodigosProibidos(7);
constexpr auto kProibidos8 = CodigosProibidos(8);
static_assert(kProibidos8[10] == 12345678 && kProibidos8[19] == 1234567);

// Weights of CalcularDigitoChave, by position of the 43 characters.
constexpr std::string_view kPesosChave = "4329876543298765432987654329876543298765432";

// Municipalities whose IBGE codes do not follow the check-digit rule.
constexpr std::string_view kMunicipiosEspeciais[] = {
    "2201919", "2202251", "2201988", "2611533", "3117836",
    "3152131", "4305871", "5203939", "5203962"};
constexpr std::string_view kMunicipioExterior = "9999999";

// The special code that starts with the first six characters of codigo, if any.
const std::string_view* EspecialDoPrefixo(const std::string& codigo) {
  const std::string prefixo = rtl::Copy(codigo, 1, 6);
  for (const auto& especial : kMunicipiosEspeciais)
    if (rtl::StartsStr(prefixo, std::string(especial))) return &especial;
  return nullptr;
}

// The check digit of the first six digits of a municipality code; -1 when they are not six
// digits, their state is unknown or characters 3-6 are "0000".
int DigitoMunicipio(const std::string& codigo) {
  const std::string seis = rtl::Copy(codigo, 1, 6);
  if (seis.size() != 6 || !rtl::StrIsNumber(seis)) return -1;
  if (!CodigoUFValido(rtl::StrToInt(seis.substr(0, 2))) || seis.substr(2, 4) == "0000")
    return -1;
  int soma = 0;
  for (int i = 0; i < 6; ++i) {
    const int produto = Valor(seis[static_cast<std::size_t>(i)]) * (i % 2 == 0 ? 1 : 2);
    soma += produto / 10 + produto % 10;
  }
  return soma % 10 == 0 ? 0 : 10 - soma % 10;
}

// Items of the municipal service list without the point, ascending.
constexpr int kItensListaServico[] = {
    101, 102, 103, 104, 105, 106, 107, 108, 201, 302, 303, 304, 305, 401, 402, 403, 404,
    405, 406, 407, 408, 409, 410, 411, 412, 413, 414, 415, 416, 417, 418, 419, 420, 421,
    422, 423, 501, 502, 503, 504, 505, 506, 507, 508, 509, 601, 602, 603, 604, 605, 701,
    702, 703, 704, 705, 706, 707, 708, 709, 710, 711, 712, 713, 716, 717, 718, 719, 720,
    721, 722, 801, 802, 901, 902, 903, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008,
    1009, 1010, 1101, 1102, 1103, 1104, 1201, 1202, 1203, 1204, 1205, 1206, 1207, 1208,
    1209, 1210, 1211, 1212, 1213, 1214, 1215, 1216, 1217, 1302, 1303, 1304, 1305, 1401,
    1402, 1403, 1404, 1405, 1406, 1407, 1408, 1409, 1410, 1411, 1412, 1413, 1501, 1502,
    1503, 1504, 1505, 1506, 1507, 1508, 1509, 1510, 1511, 1512, 1513, 1514, 1515, 1516,
    1517, 1518, 1601, 1701, 1702, 1703, 1704, 1705, 1706, 1708, 1709, 1710, 1711, 1712,
    1713, 1714, 1715, 1716, 1717, 1718, 1719, 1720, 1721, 1722, 1723, 1724, 1801, 1901,
    2001, 2002, 2003, 2101, 2201, 2301, 2401, 2501, 2502, 2503, 2504, 2601, 2701, 2801,
    2901, 3001, 3101, 3201, 3301, 3401, 3501, 3601, 3701, 3801, 3901, 4001};
static_assert(std::size(kItensListaServico) == 193);
static_assert(std::is_sorted(std::begin(kItensListaServico), std::end(kItensListaServico)));

// Country codes, in the table's order.
constexpr int kPaises[] = {
    9946, 132, 7560, 175, 230, 370, 400, 418, 434, 477, 531, 590, 639, 647, 655, 698, 728,
    736, 779, 809, 9950, 817, 833, 850, 876, 884, 2291, 906, 973, 990, 981, 1015, 1058,
    1082, 1112, 310, 1155, 1198, 1279, 1457, 1414, 1490, 1511, 1546, 1376, 1538, 7889,
    1589, 1600, 1635, 5118, 7412, 1651, 1694, 1732, 1775, 8885, 1830, 1872, 1902, 1937,
    1961, 1988, 1953, 1996, 2003, 2321, 7838, 2356, 2402, 6874, 2445, 2399, 2437, 2470,
    2461, 2453, 2496, 2518, 7544, 2534, 2550, 2593, 8702, 2674, 2712, 1619, 2755, 2810,
    2852, 2895, 2917, 2933, 2976, 3018, 3050, 3093, 3131, 3174, 1504, 3379, 3255, 3298,
    3344, 3310, 3417, 3450, 3514, 3557, 3573, 3611, 3654, 3727, 3697, 3751, 3794, 3832,
    3867, 3913, 3999, 1508, 3964, 4030, 4111, 4200, 4235, 4260, 4278, 4316, 4340, 4383,
    4405, 4421, 4456, 4472, 4499, 4502, 4525, 4553, 4588, 4618, 4642, 4677, 3595, 4723,
    4740, 4766, 4774, 4855, 4880, 4885, 4936, 930, 4995, 4901, 5053, 4944, 4952, 4979,
    4985, 5010, 5070, 5088, 5177, 5215, 5258, 5282, 5312, 5355, 5380, 5428, 5487, 5568,
    9970, 5665, 5738, 5754, 5780, 5800, 5452, 5762, 5860, 5894, 5932, 5991, 6033, 6114,
    6076, 9903, 6238, 6254, 6289, 6408, 6475, 6602, 6700, 6750, 6769, 6858, 6781, 6777,
    6904, 6912, 6971, 7102, 7153, 6955, 6980, 6998, 699, 7005, 7200, 7056, 7285, 7358,
    7370, 7315, 7447, 7480, 7501, 7595, 7600, 7641, 7676, 7706, 7722, 7765, 7803, 7919,
    7820, 7951, 8001, 8109, 8052, 8150, 8206, 8230, 8249, 8273, 8281, 8311, 8338, 8451,
    8478, 5517, 8486, 8508, 8583, 8630, 8664, 8737, 8907, 6653, 8958};
static_assert(std::size(kPaises) == 254);

int AnoAtualDoisDigitos() { return rtl::YearOf(rtl::Date()) % 100; }

}  // namespace

// --- Access key ----------------------------------------------------------------------------

std::string MontarChaveAcesso(int cUF, rtl::TDateTime dataEmissao, const std::string& cnpjCpf,
                              int serie, int numero, int tpEmis, int codigo, int modelo,
                              int digitoExtra) {
  if (codigo == -1) codigo = 0;
  if (codigo == 0)
    codigo = SortearCodigoNumerico(numero, 8);
  else if (codigo < -1)
    codigo = 0;

  std::string chave = CampoChave(cUF, 2) + rtl::FormatDateTime("yymm", dataEmissao) +
                      CampoChave(rtl::OnlyAlphaNum(cnpjCpf), 14) + CampoChave(modelo, 2) +
                      CampoChave(serie, 3) + CampoChave(numero, 9) + CampoChave(tpEmis, 1);
  chave += digitoExtra == -1 ? CampoChave(codigo, 8)
                             : CampoChave(digitoExtra, 1) + CampoChave(codigo, 7);
  return chave + rtl::IntToStr(Modulo11(chave, 2, 9));
}

int CalcularDigitoChave(const std::string& chave, bool& tamanhoValido) {
  tamanhoValido = chave.size() == kPesosChave.size();
  const std::string texto = rtl::UpperCase(chave);
  const std::size_t n = std::min(texto.size(), kPesosChave.size());
  int soma = 0;
  for (std::size_t i = 0; i < n; ++i) soma += Valor(texto[i]) * Valor(kPesosChave[i]);
  const int resto = ((soma % 11) + 11) % 11;
  return resto <= 1 ? 0 : 11 - resto;
}

bool ChaveAcessoValida(const std::string& chave) {
  try {
    const std::string k = ChaveSemPrefixo(chave);
    if (k.size() != 44) return false;
    bool tamanhoValido = false;
    const int digito = CalcularDigitoChave(k.substr(0, 43), tamanhoValido);
    if (rtl::IntToStr(digito) != k.substr(43, 1)) return false;
    const std::string uf = k.substr(0, 2);
    if (!rtl::StrIsNumber(uf) || !CodigoUFValido(rtl::StrToInt(uf))) return false;
    if (!AAMMValido(k.substr(2, 4))) return false;
    const std::string documento = CNPJCPFDaChave(k);
    return documento.size() == 11 ? CPFValido(documento) : CNPJValido(documento);
  } catch (const rtl::Exception&) {
    return false;
  }
}

int SortearCodigoNumerico(int numero, int digitos) {
  if (digitos < 1 || digitos > 9) throw rtl::EArgumentOutOfRangeException();
  int limite = 1;
  for (int i = 0; i < digitos; ++i) limite *= 10;
  std::random_device semente;
  std::mt19937 gerador(semente());
  std::uniform_int_distribution<int> sorteio(0, limite - 2);
  int codigo = 0;
  do {
    codigo = sorteio(gerador);
  } while (!CodigoNumericoValido(codigo, numero, digitos));
  return codigo;
}

bool CodigoNumericoValido(int codigo, int numero, int digitos) {
  if (codigo == numero) return false;
  const std::array<int, 20>* proibidos =
      digitos == 7 ? &kProibidos7 : digitos == 8 ? &kProibidos8 : nullptr;
  return proibidos == nullptr ||
         std::find(proibidos->begin(), proibidos->end(), codigo) == proibidos->end();
}

std::string ModeloDaChave(const std::string& chave) { return rtl::Copy(chave, 21, 2); }

int UFDaChave(const std::string& chave) { return CampoInt(chave, 1, 2); }

std::string CNPJCPFDaChave(const std::string& chave) {
  const int modelo = CampoInt(chave, 21, 2);
  const int tpEmis = CampoInt(chave, 35, 1);
  const int serie = CampoInt(chave, 23, 3);
  bool cpf = false;
  switch (modelo) {
    case 55:
    case 65:
      cpf = tpEmis == 3 ? rtl::Copy(chave, 30, 1) == "2" : serie >= 910 && serie <= 969;
      break;
    case 57: cpf = tpEmis == 3; break;
    case 58: cpf = serie >= 920 && serie <= 969; break;
    default: break;
  }
  return cpf ? rtl::Copy(chave, 10, 11) : rtl::Copy(chave, 7, 14);
}

int SerieDaChave(const std::string& chave) {
  return ModeloDaChave(chave) == "59" ? CampoInt(chave, 23, 9) : CampoInt(chave, 23, 3);
}

int NumeroDaChave(const std::string& chave) {
  return ModeloDaChave(chave) == "59" ? CampoInt(chave, 32, 6) : CampoInt(chave, 26, 9);
}

int CodigoDaChave(const std::string& chave) {
  const std::string modelo = ModeloDaChave(chave);
  if (modelo == "59") return CampoInt(chave, 38, 6);
  if (modelo == "62" || modelo == "66" || modelo == "99") return CampoInt(chave, 37, 7);
  return CampoInt(chave, 36, 8);
}

int TipoEmissaoDaChave(const std::string& chave) {
  return ModeloDaChave(chave) == "59" ? 0 : CampoInt(chave, 35, 1);
}

int DigitoDaChave(const std::string& chave) { return rtl::StrToIntDef(rtl::RightStr(chave, 1), 0); }

std::string ChaveSemPrefixo(const std::string& texto) {
  for (std::size_t i = 0; i + 1 < texto.size(); ++i)
    if (rtl::CharIsNum(texto[i]) && rtl::CharIsNum(texto[i + 1])) return texto.substr(i);
  return {};
}

std::string SepararChaveEmBlocos(const std::string& chave) {
  const std::string k = ChaveSemPrefixo(chave);
  std::string result;
  for (std::size_t i = 0; i < k.size(); i += 4) result += k.substr(i, 4) + " ";
  return rtl::Trim(result);
}

// --- Printouts -----------------------------------------------------------------------------

std::string FormatarNumeroNota(const std::string& numero) {
  const std::string n = rtl::PadLeft(rtl::Trim(numero), 9, '0');
  return rtl::UTF8Copy(n, 1, 3) + "." + rtl::UTF8Copy(n, 4, 3) + "." + rtl::UTF8Copy(n, 7, 3);
}

std::string FormatarNumeroNotaNFSe(const std::string& numero) {
  const std::string n = rtl::PadLeft(numero, 15, '0');
  return rtl::UTF8Copy(n, 1, 4) + "." + rtl::UTF8Copy(n, 5, 11);
}

// --- Validators ----------------------------------------------------------------------------

std::string CompletarCodigoMunicipioComDV(const std::string& codigo) {
  if (codigo == kMunicipioExterior) return codigo;
  if (codigo.size() >= 6 && EspecialDoPrefixo(codigo) != nullptr) {
    for (const auto& especial : kMunicipiosEspeciais)
      if (rtl::StartsStr(codigo, std::string(especial))) return std::string(especial);
    return "Codigo Invalido";
  }
  const int digito = codigo.size() > 5 ? DigitoMunicipio(codigo) : -1;
  if (digito < 0) return "Codigo Invalido";
  return codigo.substr(0, 6) + rtl::IntToStr(digito);
}

bool CodigoMunicipioValido(int codigo) {
  const std::string texto = rtl::IntToStr(codigo);
  if (texto == kMunicipioExterior) return true;
  if (EspecialDoPrefixo(texto) != nullptr)
    return std::find(std::begin(kMunicipiosEspeciais), std::end(kMunicipiosEspeciais),
                     texto) != std::end(kMunicipiosEspeciais);
  if (texto.size() != 7) return false;
  const int digito = DigitoMunicipio(texto);
  return digito >= 0 && Valor(texto[6]) == digito;
}

bool CodigoUFValido(int codigo) {
  return codigo == 90 || codigo == 91 || !CodigoUFToUF(codigo).empty();
}

bool UFValida(const std::string& uf) { return uf == "EX" || UFToCodigoUF(uf) != -1; }

bool AAMMValido(const std::string& aamm) {
  if (aamm.size() != 4 || !rtl::StrIsNumber(aamm)) return false;
  const int mes = rtl::StrToInt(aamm.substr(2, 2));
  return mes >= 1 && mes <= 12;
}

bool ItemListaServicoValido(int item) {
  return std::binary_search(std::begin(kItensListaServico), std::end(kItensListaServico), item);
}

int ConferirCodigoPais(int codigo) {
  if (std::find(std::begin(kPaises), std::end(kPaises), codigo) != std::end(kPaises)) return 1;
  if (codigo < 0 || codigo > 9999) return -1;
  const std::string d = rtl::IntToStrZero(codigo, 4);
  const int resto = (Valor(d[0]) * 4 + Valor(d[1]) * 3 + Valor(d[2]) * 2) % 11;
  const int esperado = resto <= 1 ? 0 : 11 - resto;
  return Valor(d[3]) == esperado ? 0 : -1;
}

bool ModeloNFReferenciadaValido(int modelo, double versao) {
  return versao < 4.0 ? modelo == 1 : modelo == 1 || modelo == 2;
}

bool NumeroREValido(const std::string& numero) {
  if (numero.empty() || numero == "000000000000") return true;
  if (numero.size() != 12 || !rtl::StrIsNumber(numero)) return false;
  const int ano = rtl::StrToInt(numero.substr(0, 2));
  const int sequencia = rtl::StrToInt(numero.substr(9, 3));
  const int atual = AnoAtualDoisDigitos();
  return ano >= atual - 1 && ano <= atual + 1 && sequencia >= 1 && sequencia <= 999;
}

bool NumeroDrawbackValido(const std::string& numero) {
  std::string d = rtl::OnlyNumber(numero);
  if (d.size() == 11) d = d.substr(2, 9);
  if (d.size() != 9) return false;
  const int ano = rtl::StrToInt(d.substr(0, 2));
  const int atual = AnoAtualDoisDigitos();
  if (ano < atual - 2 || ano > atual + 2) return false;
  return Valor(d[8]) == Modulo11(std::string_view(d).substr(0, 8), 2, 9);
}

bool NumeroRECOPIValido(const std::string& numero) {
  const std::string d = rtl::OnlyNumber(numero);
  if (d.size() != 20) return false;
  const std::string_view v = d;
  return Valor(d[18]) == Modulo11(v.substr(0, 18), 1, 18) &&
         Valor(d[19]) == Modulo11(v.substr(0, 19), 1, 19);
}

bool CodigoNVEValido(const std::string& nve) {
  return nve.size() == 6 && rtl::OnlyAlpha(nve.substr(0, 2)).size() == 2 &&
         rtl::StrIsNumber(nve.substr(2));
}

bool ISUFValida(const std::string& isuf) {
  if (rtl::OnlyNumber(isuf).size() < 9) return false;
  int soma = 0;
  // Weights 9 down to 2 over the first eight digits; the ninth is the check digit.
  for (int i = 0; i < 8; ++i) soma += Valor(isuf[static_cast<std::size_t>(i)]) * (9 - i);
  const int resto = soma % 11;
  const int esperado = resto <= 1 ? 0 : 11 - resto;
  return Valor(isuf[8]) == esperado;
}

bool CNPJValido(const std::string& cnpj) { return brasil::CNPJValido(cnpj); }

bool CPFValido(const std::string& cpf) { return brasil::CPFValido(cpf); }

bool CNPJouCPFValido(const std::string& documento) {
  return documento.size() > 11 ? CNPJValido(documento) : CPFValido(documento);
}

bool IEValida(const std::string& ie, const std::string& uf) { return brasil::IEValida(ie, uf); }

bool GTINValido(const std::string& gtin) { return brasil::GTINValido(gtin); }

bool PrefixoGTINValido(const std::string& gtin) { return brasil::PrefixoGTINValido(gtin); }

bool TextoNumerico(const std::string& texto) { return rtl::StrIsNumber(texto); }

std::string AjustarNumeroEndereco(bool ajustar, const std::string& numero) {
  const std::string n = rtl::Trim(numero);
  if (!ajustar || !rtl::StrIsNumber(n) || n.size() > 2) return n;
  return rtl::PadLeft(n, 3, '0');
}

// --- IBGE municipalities -------------------------------------------------------------------

void BuscarMunicipioPorCodigo(int codigo, std::string& uf, const std::string& pasta,
                              std::string& municipio, bool lancarExcecao) {
  uf.clear();
  municipio.clear();
  const std::string prefixo = rtl::Copy(rtl::IntToStr(codigo), 1, 2);
  if (!rtl::StrIsNumber(prefixo) || !CodigoUFValido(rtl::StrToInt(prefixo))) return;
  try {
    if (const auto m = brasil::TIBGE(pasta).BuscarPorCodigo(codigo)) {
      uf = m->UF;
      municipio = m->Municipio;
    }
  } catch (const brasil::EIBGEException& e) {
    if (lancarExcecao) throw ERUViDFeException(e.Message);
  }
}

int BuscarCodigoMunicipio(const std::string& municipio, const std::string& uf,
                          const std::string& pasta) {
  try {
    const auto m = brasil::TIBGE(pasta).BuscarPorNome(municipio, uf);
    return m ? m->CodMunicipio : 0;
  } catch (const brasil::EIBGEException& e) {
    throw ERUViDFeException(e.Message);
  }
}

int BuscarCodigoUF(const std::string& uf, const std::string& /*pasta*/) {
  return brasil::CodigoUF(uf);
}

// --- XML text ------------------------------------------------------------------------------

std::string ObterURIReferencia(const std::string& xml, const std::string& elemento,
                               const std::string& atributo) {
  const std::string nome = atributo.empty() ? "Id" : atributo;
  const int inicio = elemento.empty() ? 1 : rtl::Pos("<" + elemento, xml);
  if (inicio == 0) return {};
  const int atr = rtl::Pos(nome + "=", xml, inicio);
  if (atr == 0) return {};
  const int abre = rtl::Pos("\"", xml, atr + 2);
  if (abre == 0) throw ERUViDFeException("Não encontrei inicio do URI: aspas inicial");
  const int fecha = rtl::Pos("\"", xml, abre + 1);
  if (fecha == 0) throw ERUViDFeException("Não encontrei inicio do URI: aspas final");
  return rtl::Copy(xml, abre + 1, fecha - abre - 1);
}

// Only ASCII letters fold to ASCII ones, so comparing the bytes in place gives what the
// lower-cased text would, without the copy.
bool ContemAssinatura(std::string_view xml) {
  static constexpr std::string_view kMarca = "signature";
  for (std::size_t p = xml.find('<'); p != std::string_view::npos; p = xml.find('<', p + 1)) {
    if (xml.size() - p - 1 < kMarca.size()) return false;
    std::size_t i = 0;
    while (i < kMarca.size() && (static_cast<unsigned char>(xml[p + 1 + i]) | 0x20) == kMarca[i])
      ++i;
    if (i == kMarca.size()) return true;
  }
  return false;
}

std::string IsolarElementoComNamespace(const std::string& xml, const std::string& tag,
                                       const std::string& nameSpace) {
  std::string declaracao;
  if (const int ini = rtl::Pos("<?xml", xml); ini > 0) {
    if (const int fim = rtl::Pos("?>", xml, ini); fim > 0)
      declaracao = rtl::Copy(xml, ini, fim + 2 - ini);
  }

  const std::string fechamento = "</" + tag + ">";
  std::string result;
  if (const int ini = rtl::Pos("<" + tag + " xmlns", xml); ini > 0) {
    if (const int fim = rtl::Pos(fechamento, xml, ini); fim > 0)
      result = rtl::Copy(xml, ini, fim - ini) + fechamento;
  } else {
    // Case-folded copy: the same byte positions, names compared without case.
    const std::string baixo = rtl::AnsiLowerCase(xml);
    std::string abertura = "<";  // one append: g++ 12 misreads "<" + temporary (-Wrestrict)
    abertura += rtl::AnsiLowerCase(tag);
    for (int ini = rtl::Pos(abertura, baixo); ini > 0;
         ini = rtl::Pos(abertura, baixo, ini + 1)) {
      const std::size_t depois = static_cast<std::size_t>(ini - 1) + abertura.size();
      if (depois >= baixo.size()) break;
      const char c = baixo[depois];
      if (c != '>' && c != '/' && c != ' ' && c != '\t' && c != '\r' && c != '\n') continue;
      const int fimAbertura = rtl::Pos(">", baixo, static_cast<int>(depois) + 1);
      if (fimAbertura == 0) break;
      std::string conteudo;
      if (baixo[static_cast<std::size_t>(fimAbertura - 2)] != '/') {
        const int fim = rtl::Pos(rtl::AnsiLowerCase(fechamento), baixo, fimAbertura + 1);
        if (fim == 0) break;
        conteudo = rtl::Copy(xml, fimAbertura + 1, fim - fimAbertura - 1);
      }
      result = "<" + tag + " xmlns=\"" + nameSpace + "\">" + conteudo + fechamento;
      break;
    }
  }
  return result.empty() ? result : declaracao + result;
}

std::string GerarTemplateAssinatura(const std::string& uri, bool comCertificado,
                                    const std::string& idSignature, TSSLC14NMode c14n,
                                    const std::string& idSignatureValue, TSSLDgst digest) {
  // Identifiers of the W3C XML Signature, Canonical XML, Exclusive Canonicalization and
  // XML Encryption recommendations, and of RFC 4051 for RSA with SHA-256/512.
  const std::string canonicalizacao = c14n == cmC14N_EXCLUSIVE
                                          ? "http://www.w3.org/2001/10/xml-exc-c14n#"
                                          : "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
  std::string metodoAssinatura = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
  std::string metodoDigest = "http://www.w3.org/2000/09/xmldsig#sha1";
  if (digest == dgstSHA256) {
    metodoAssinatura = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256";
    metodoDigest = "http://www.w3.org/2001/04/xmlenc#sha256";
  } else if (digest == dgstSHA512) {
    metodoAssinatura = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha512";
    metodoDigest = "http://www.w3.org/2001/04/xmlenc#sha512";
  }

  std::string t = "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"";
  t += idSignature + ">";
  t += "<SignedInfo>";
  t += "<CanonicalizationMethod Algorithm=\"" + canonicalizacao + "\" />";
  t += "<SignatureMethod Algorithm=\"" + metodoAssinatura + "\" />";
  t += "<Reference URI=\"" + (uri.empty() ? std::string() : "#" + uri) + "\">";
  t += "<Transforms>";
  t += "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />";
  t += "<Transform Algorithm=\"" + canonicalizacao + "\" />";
  t += "</Transforms>";
  t += "<DigestMethod Algorithm=\"" + metodoDigest + "\" />";
  t += "<DigestValue></DigestValue>";
  t += "</Reference>";
  t += "</SignedInfo>";
  t += "<SignatureValue" + idSignatureValue + "></SignatureValue>";
  if (comCertificado)
    t += "<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo>";
  t += "</Signature>";
  return t;
}

std::string HashCSRTBase64(const std::string& csrt, const std::string& chave) {
  return rtl::HashBase64(rtl::THashAlgorithm::SHA1, rtl::Utf8ToCp1252(csrt + chave));
}

namespace {

struct TFusoUF {
  std::string_view uf;
  int minutos;
};

// Standard UTC offsets of the states that are not at -03:00 (Brasília time); Fernando de
// Noronha's -02:00 belongs to an island district, not to a state.
constexpr TFusoUF kFusosUF[] = {
    {"AC", -300}, {"AM", -240}, {"MS", -240}, {"MT", -240}, {"RO", -240}, {"RR", -240},
};


// Minutes east of UTC of an offset written "+hh:mm" or "-hh:mm".
int MinutosDoFuso(const std::string& fuso) {
  int horas = 0, minutos = 0;
  if (fuso.size() != 6 || (fuso[0] != '+' && fuso[0] != '-') || fuso[3] != ':' ||
      !rtl::TryStrToInt(fuso.substr(1, 2), horas) || !rtl::TryStrToInt(fuso.substr(4, 2), minutos))
    throw rtl::EConvertError("Fuso horário inválido: " + fuso);
  const int total = horas * 60 + minutos;
  return fuso[0] == '-' ? -total : total;
}

rtl::TDateTime AgoraUTC() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  return rtl::IncMilliSecond(rtl::UnixToDateTime(ms / 1000), ms % 1000);
}

}  // namespace

int FusoDaUF(const std::string& uf) {
  for (const TFusoUF& f : kFusosUF)
    if (f.uf == uf) return f.minutos;
  return -180;
}

std::string TextoDoFuso(int minutos) {
  const char sinal = minutos < 0 ? '-' : '+';
  const int total = minutos < 0 ? -minutos : minutos;
  char texto[8];
  std::snprintf(texto, sizeof texto, "%c%02d:%02d", sinal, total / 60 % 100, total % 60);
  return texto;
}

std::string FusoHorarioDaUF(const TTimeZoneConf& tz, const std::string& uf, rtl::TDateTime momento) {
  switch (tz.ModoDeteccao()) {
    case tzManual:
      return tz.TimeZoneStr();
    case tzPCN:
      return TextoDoFuso(FusoDaUF(uf));
    case tzSistema:
      break;
  }
  try {
    return TextoDoFuso(rtl::LocalUTCOffsetMinutes(momento));
  } catch (const rtl::EConvertError&) {
    return FusoHorarioSistema();
  }
}

std::string FusoHorarioDaUF(const TTimeZoneConf& tz, const std::string& uf, rtl::TDateTime momento,
                            const TFusoLido& lido) {
  std::string fuso = lido.Para(momento);
  return fuso.empty() ? FusoHorarioDaUF(tz, uf, momento) : fuso;
}

rtl::TDateTime DataHoraAtualFusoConfigurado(const TWebServicesConf& webServices) {
  const TTimeZoneConf& tz = webServices.TimeZoneConf();
  switch (tz.ModoDeteccao()) {
    case tzManual:
      return rtl::IncMinute(AgoraUTC(), MinutosDoFuso(tz.TimeZoneStr()));
    case tzPCN:
      return rtl::IncMinute(AgoraUTC(), FusoDaUF(webServices.UF()));
    case tzSistema:
      break;
  }
  return rtl::Now();
}

}  // namespace dfe
