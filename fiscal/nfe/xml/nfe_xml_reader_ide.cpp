// The identification with its referenced documents, the parties and places, the XML
// authorisations and the agricultural group.
#include "fiscal/nfe/xml/nfe_xml_reader.h"

#include <cstdint>
#include <string_view>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfe/model/conversao_nfe.h"
#include "fiscal/nfe/xml/nfe_xml_reader_internal.h"
#include "platform/rtl/numbers.h"

namespace nfe {

using dfe::TRUViXmlNode;
using leitura::Tabela;

namespace {

constexpr int kCodigoPaisBrasil = 1058;

// The named references that a name may still carry after parsing, with their characters.
struct TEntidade {
  std::string_view nome;
  char32_t caractere;
};
constexpr TEntidade kEntidades[] = {
    {"nbsp", U' '},      {"amp", U'&'},       {"lt", U'<'},        {"gt", U'>'},
    {"quot", U'"'},      {"#39", U'\''},      {"cent", U'¢'},      {"pound", U'£'},
    {"yen", U'¥'},       {"euro", U'€'},      {"copy", U'©'},      {"reg", U'®'},
    {"Agrave", U'À'},    {"Aacute", U'Á'},    {"Acirc", U'Â'},     {"Auml", U'Ä'},
    {"Atilde", U'Ã'},    {"Egrave", U'È'},    {"Eacute", U'É'},    {"Ecirc", U'Ê'},
    {"Euml", U'Ë'},      {"Igrave", U'Ì'},    {"Iacute", U'Í'},    {"Icirc", U'Î'},
    {"Iuml", U'Ï'},      {"Ograve", U'Ò'},    {"Oacute", U'Ó'},    {"Ocirc", U'Ô'},
    {"Ouml", U'Ö'},      {"Otilde", U'Õ'},    {"Ugrave", U'Ù'},    {"Uacute", U'Ú'},
    {"Ucirc", U'Û'},     {"Uuml", U'Ü'},      {"Ccedil", U'Ç'},    {"agrave", U'à'},
    {"aacute", U'á'},    {"acirc", U'â'},     {"auml", U'ä'},      {"atilde", U'ã'},
    {"egrave", U'è'},    {"eacute", U'é'},    {"ecirc", U'ê'},     {"euml", U'ë'},
    {"igrave", U'ì'},    {"iacute", U'í'},    {"icirc", U'î'},     {"iuml", U'ï'},
    {"ograve", U'ò'},    {"oacute", U'ó'},    {"ocirc", U'ô'},     {"ouml", U'ö'},
    {"otilde", U'õ'},    {"ugrave", U'ù'},    {"uacute", U'ú'},    {"ucirc", U'û'},
    {"uuml", U'ü'},      {"ccedil", U'ç'},
};

void AnexarUtf8(std::string& s, char32_t c) {
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// "#65" or "#x41" as the character; false for no digits, other characters, or a number
// that is no Unicode scalar value (NUL included).
bool ReferenciaNumerica(std::string_view ref, char32_t& c) {
  if (ref.size() < 2 || ref[0] != '#') return false;
  const bool hexa = ref[1] == 'x' || ref[1] == 'X';
  const std::string_view digitos = ref.substr(hexa ? 2 : 1);
  if (digitos.empty() || digitos.size() > 8) return false;
  std::uint32_t valor = 0;
  for (char d : digitos) {
    int v = -1;
    if (d >= '0' && d <= '9') v = d - '0';
    else if (hexa && d >= 'a' && d <= 'f') v = d - 'a' + 10;
    else if (hexa && d >= 'A' && d <= 'F') v = d - 'A' + 10;
    if (v < 0) return false;
    valor = valor * (hexa ? 16 : 10) + static_cast<std::uint32_t>(v);
  }
  if (valor == 0 || valor > 0x10FFFF || (valor >= 0xD800 && valor <= 0xDFFF)) return false;
  c = static_cast<char32_t>(valor);
  return true;
}

}  // namespace

std::string TNFeXmlReader::DecodificarNome(const std::string& texto) {
  if (texto.find('&') == std::string::npos) return texto;
  std::string r;
  r.reserve(texto.size());
  std::size_t i = 0;
  // The next ";" is found once for every "&" before it: a long run of "&" that are no
  // references must not be scanned again for each of them.
  std::size_t fim = 0;
  while (i < texto.size()) {
    if (texto[i] != '&') {
      r += texto[i++];
      continue;
    }
    if (fim <= i) fim = texto.find(';', i + 1);
    if (fim == std::string::npos) {
      r.append(texto, i, std::string::npos);
      break;
    }
    const std::string_view ref(texto.data() + i + 1, fim - i - 1);
    char32_t c = 0;
    bool conhecida = ReferenciaNumerica(ref, c);
    for (const TEntidade& e : kEntidades) {
      if (conhecida) break;
      if (e.nome == ref) {
        c = e.caractere;
        conhecida = true;
      }
    }
    if (conhecida) {
      AnexarUtf8(r, c);
      i = fim + 1;
    } else {
      // Not a reference: the "&" stays and the scan goes on right after it, so a real
      // reference later in the same run is still decoded.
      r += texto[i++];
    }
  }
  return r;
}

void TNFeXmlReader::Ler_ide(TNo no) {
  if (no == nullptr) return;
  TIde& ide = nfe_->Ide;
  const double versao = Versao();
  ide.cUF = Inteiro(no, "cUF");
  // 0 (absent or all zeros) is kept as -2: the writer then keeps the code 00000000 of the
  // key instead of drawing a new one.
  ide.cNF = Inteiro(no, "cNF");
  if (ide.cNF == 0) ide.cNF = -2;
  ide.natOp = Texto(no, "natOp");
  ide.indPag = Codigo(no, "indPag", StrToIndicadorPagamentoEx);
  ide.modelo = Inteiro(no, "mod");
  ide.serie = Inteiro(no, "serie");
  ide.nNF = Inteiro(no, "nNF");
  if (versao < 3.0) {
    ide.dEmi = Data(no, "dEmi");
    ide.dSaiEnt = Data(no, "dSaiEnt");
    ide.hSaiEnt = Data(no, "hSaiEnt", dfe::tcHor);
  } else {
    ide.dEmi = DataHora(no, "dhEmi", ide.dhEmiFuso);
    ide.dSaiEnt = DataHora(no, "dhSaiEnt", ide.dhSaiEntFuso);
  }
  ide.dPrevEntrega = Data(no, "dPrevEntrega");
  ide.tpNF = Codigo(no, "tpNF", dfe::StrToTipoNFe);
  if (versao >= 3.0) ide.idDest = Tabela(StrToDestinoOperacao, Texto(no, "idDest"));
  ide.cMunFG = Inteiro(no, "cMunFG");
  ide.cMunFGIBS = Inteiro(no, "cMunFGIBS");
  ide.tpImp = Codigo(no, "tpImp", dfe::StrToTipoImpressao);
  ide.tpEmis = Codigo(no, "tpEmis", dfe::StrToTipoEmissao);
  ide.cDV = Inteiro(no, "cDV");
  ide.tpAmb = Codigo(no, "tpAmb", dfe::StrToTipoAmbiente);
  ide.finNFe = Tabela(StrToFinalidadeNFe, Texto(no, "finNFe"));
  if (versao >= 4.0) {
    ide.tpNFDebito = Codigo(no, "tpNFDebito", dfe::StrToTpNFDebito);
    ide.tpNFCredito = Codigo(no, "tpNFCredito", StrToTpNFCredito);
  }
  if (versao >= 3.0) {
    ide.indFinal = Tabela(StrToConsumidorFinal, Texto(no, "indFinal"));
    ide.indPres = Tabela(StrToPresencaComprador, Texto(no, "indPres"));
  }
  if (versao >= 4.0) ide.indIntermed = Tabela(StrToIndIntermed, Texto(no, "indIntermed"));
  ide.procEmi = Codigo(no, "procEmi", dfe::StrToProcessoEmissao);
  ide.verProc = Texto(no, "verProc");
  ide.dhCont = DataHora(no, "dhCont", ide.dhContFuso);
  ide.xJust = Texto(no, "xJust");
  ide.cIndOp = Texto(no, "cIndOp");
  for (const TRUViXmlNode* ref : no->Childrens().FindAll("NFref")) Ler_NFref(ref);
  Ler_gCompraGov(Filho(no, "gCompraGov"), ide.gCompraGov);
  Ler_gPagAntecipado(Filho(no, "gPagAntecipado"), ide.gPagAntecipado);
}

void TNFeXmlReader::Ler_NFref(TNo no) {
  if (no == nullptr) return;
  TNFrefCollectionItem& item = nfe_->Ide.NFref.New();
  item.refNFe = Texto(no, "refNFe");
  item.refNFeSig = Texto(no, "refNFeSig");
  if (TNo ref = Filho(no, "refNF")) {
    TRefNF& r = item.RefNF;
    r.cUF = Inteiro(ref, "cUF");
    r.AAMM = Texto(ref, "AAMM");
    r.CNPJ = Texto(ref, "CNPJ");
    r.modelo = Inteiro(ref, "mod");
    r.serie = Inteiro(ref, "serie");
    r.nNF = Inteiro(ref, "nNF");
  }
  if (TNo ref = Filho(no, "refNFP")) {
    TRefNFP& r = item.RefNFP;
    r.cUF = Inteiro(ref, "cUF");
    r.AAMM = Texto(ref, "AAMM");
    r.CNPJCPF = ObterCNPJCPF(ref);
    r.IE = Texto(ref, "IE");
    // Read as a number, so "04" is kept as "4".
    r.modelo = rtl::IntToStr(Inteiro(ref, "mod"));
    r.serie = Inteiro(ref, "serie");
    r.nNF = Inteiro(ref, "nNF");
  }
  item.refCTe = Texto(no, "refCTe");
  if (TNo ref = Filho(no, "refECF")) {
    TRefECF& r = item.RefECF;
    r.modelo = Tabela(StrToECFModRef, Texto(ref, "mod"));
    r.nECF = Texto(ref, "nECF");
    r.nCOO = Texto(ref, "nCOO");
  }
}

void TNFeXmlReader::Ler_emit(TNo no) {
  if (no == nullptr) return;
  TEmit& emit = nfe_->Emit;
  emit.CNPJCPF = ObterCNPJCPF(no);
  // Unlike the other parties' names, the issuer's is taken as the parser gives it.
  emit.xNome = Texto(no, "xNome");
  emit.xFant = Texto(no, "xFant");
  emit.IE = Texto(no, "IE");
  emit.IEST = Texto(no, "IEST");
  emit.IM = Texto(no, "IM");
  emit.CNAE = Texto(no, "CNAE");
  emit.CRT = Tabela(StrToCRT, Texto(no, "CRT"));
  emit.ISUFEmit = Texto(no, "ISUFEmit");
  Ler_enderEmit(Filho(no, "enderEmit"));
}

void TNFeXmlReader::Ler_endereco(TNo no, TEndereco& e) const {
  e.xLgr = Texto(no, "xLgr");
  e.nro = Texto(no, "nro");
  e.xCpl = Texto(no, "xCpl");
  e.xBairro = Texto(no, "xBairro");
  e.cMun = Inteiro(no, "cMun");
  e.xMun = Texto(no, "xMun");
  e.UF = Texto(no, "UF");
  e.CEP = Inteiro(no, "CEP");
  e.cPais = Inteiro(no, "cPais");
  if (e.cPais == 0) e.cPais = kCodigoPaisBrasil;
  e.xPais = Texto(no, "xPais");
  if (e.xPais.empty()) e.xPais = "BRASIL";
  e.fone = Texto(no, "fone");
}

void TNFeXmlReader::Ler_enderEmit(TNo no) {
  if (no != nullptr) Ler_endereco(no, nfe_->Emit.EnderEmit);
}

void TNFeXmlReader::Ler_enderDest(TNo no) {
  if (no != nullptr) Ler_endereco(no, nfe_->Dest.EnderDest);
}

void TNFeXmlReader::Ler_avulsa(TNo no) {
  if (no == nullptr) return;
  TAvulsa& a = *nfe_->Avulsa;
  a.CNPJ = Texto(no, "CNPJ");
  a.xOrgao = Texto(no, "xOrgao");
  a.matr = Texto(no, "matr");
  a.xAgente = Texto(no, "xAgente");
  a.fone = Texto(no, "fone");
  a.UF = Texto(no, "UF");
  a.nDAR = Texto(no, "nDAR");
  a.dEmi = Data(no, "dEmi");
  a.vDAR = Moeda(no, "vDAR");
  a.repEmi = Texto(no, "repEmi");
  a.dPag = Data(no, "dPag");
}

void TNFeXmlReader::Ler_dest(TNo no) {
  TDest& d = nfe_->Dest;
  // An NFC-e to an unidentified consumer has no dest: a recipient that pays no ICMS.
  if (no == nullptr) {
    d.indIEDest = dfe::inNaoContribuinte;
    return;
  }
  const bool desde300 = Versao() >= 3.0;
  d.CNPJCPF = ObterCNPJCPF(no);
  if (desde300) d.idEstrangeiro = Texto(no, "idEstrangeiro");
  d.xNome = DecodificarNome(Texto(no, "xNome"));
  if (desde300) d.indIEDest = Codigo(no, "indIEDest", dfe::StrToIndIEDest);
  d.IE = Texto(no, "IE");
  d.ISUF = Texto(no, "ISUF");
  if (desde300) d.IM = Texto(no, "IM");
  d.Email = Texto(no, "email");
  Ler_enderDest(Filho(no, "enderDest"));
}

void TNFeXmlReader::Ler_local(TNo no, TLocalRetiradaEntrega& l) const {
  l.CNPJCPF = ObterCNPJCPF(no);
  l.xNome = DecodificarNome(Texto(no, "xNome"));
  l.xLgr = Texto(no, "xLgr");
  l.nro = Texto(no, "nro");
  l.xCpl = Texto(no, "xCpl");
  l.xBairro = Texto(no, "xBairro");
  l.cMun = Inteiro(no, "cMun");
  l.xMun = Texto(no, "xMun");
  l.UF = Texto(no, "UF");
  l.CEP = Inteiro(no, "CEP");
  l.cPais = Inteiro(no, "cPais");
  l.xPais = Texto(no, "xPais");
  l.fone = Texto(no, "fone");
  l.Email = Texto(no, "email");
  l.IE = Texto(no, "IE");
}

void TNFeXmlReader::Ler_retirada(TNo no) {
  if (no != nullptr) Ler_local(no, *nfe_->Retirada);
}

void TNFeXmlReader::Ler_entrega(TNo no) {
  if (no != nullptr) Ler_local(no, *nfe_->Entrega);
}

void TNFeXmlReader::Ler_agropecuario(TNo no) {
  if (no == nullptr) return;
  Tagropecuario& agro = *nfe_->agropecuario;
  auto texto = [this](TNo pai, const char* nome) {
    return Texto(pai->Childrens().FindAnyNs(nome));
  };
  for (const TRUViXmlNode* def : no->Childrens().FindAll("defensivo")) {
    TdefensivoCollectionItem& item = agro.defensivo.New();
    item.nReceituario = texto(def, "nReceituario");
    item.CPFRespTec = texto(def, "CPFRespTec");
  }
  if (TNo guia = no->Childrens().FindAnyNs("guiaTransito")) {
    TguiaTransito& g = agro.guiaTransito;
    g.UFGuia = texto(guia, "UFGuia");
    try {
      g.tpGuia = StrToTpGuia(texto(guia, "tpGuia"));
    } catch (const rtl::Exception& e) {
      FalhaConversao(e, guia, "tpGuia");
    }
    g.serieGuia = texto(guia, "serieGuia");
    g.nGuia = texto(guia, "nGuia");
  }
}

}  // namespace nfe
