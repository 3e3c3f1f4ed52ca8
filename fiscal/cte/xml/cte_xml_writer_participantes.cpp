// The parties: the issuer with its address, the taker of the CT-e OS and of the simplified
// CT-e, sender, dispatcher, receiver and recipient, and the GTV-e's origin and destination.
#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/cte/xml/cte_xml_writer.h"
#include "fiscal/cte/xml/cte_xml_writer_internal.h"
#include "platform/rtl/strings.h"

namespace cte {

namespace {

constexpr const char* kHomologacao400 = "CTE EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
constexpr const char* kHomologacaoAntes400 =
    "CT-E EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";

bool Vazio(const std::string& texto) { return rtl::Trim(texto).empty(); }

}  // namespace

void TCTeXmlWriter::DocumentoParte(dfe::TRUViXmlNode& grupo, const std::string& idCNPJ,
                                   const std::string& idCPF, const std::string& CNPJCPF,
                                   int& cPais) {
  if (cPais == 0) cPais = 1058;
  // A party abroad gets the zero CNPJ only when it has no CPF or CNPJ of its own: a foreigner
  // with a Brazilian CPF (or CNPJ) keeps it.
  const std::string numero = rtl::OnlyNumber(CNPJCPF);
  const bool proprio = (numero.size() == 11 || numero.size() == 14) &&
                       numero.find_first_not_of('0') != std::string::npos;
  if (cPais == 1058 || proprio)
    grupo.AppendLeaf(EscreverCampoCNPJCPF(idCNPJ, idCPF, CNPJCPF, 1, true));
  else
    Campo(grupo, dfe::tcStr, idCNPJ, "CNPJ", 14, 14, 1, "00000000000000", "CNPJ(MF)");
}

std::string TCTeXmlWriter::NomeParte(const std::string& xNome) const {
  if (cte_.ide.tpAmb != dfe::taHomologacao) return xNome;
  return Versao400() ? kHomologacao400 : kHomologacaoAntes400;
}

TNoXml TCTeXmlWriter::GerarEmit() {
  const TEmit& e = cte_.emit;
  TNoXml no = CriarElemento("emit");
  dfe::TRUViXmlNode& g = *no;
  g.AppendLeaf(EscreverCampoCNPJ("#098", e.CNPJ, 1058, true));
  Campo(g, dfe::tcStr, "#099", "IE", 2, 14, 1, rtl::OnlyNumber(e.IE), "Inscrição Estadual");
  if (Opcoes().ValidarInscricoes && !dfe::IEValida(e.IE, e.enderEmit.UF))
    Invalido("#099", "IE", "Inscrição Estadual");
  if (ModeloCTe() && Desde300())
    Campo(g, dfe::tcStr, "#100", "IEST", 2, 14, 0, rtl::OnlyNumber(e.IEST),
          "Inscrição Estadual do Substituto tributário");
  Campo(g, dfe::tcStr, "#101", "xNome", 2, 60, 1, e.xNome, "Razão social ou Nome");
  Campo(g, dfe::tcStr, "#102", "xFant", 2, 60, 0, e.xFant, "Nome fantasia");
  g.AppendLeaf(GerarEnderEmit());
  if (!ModeloGTVe())
    Campo(g, dfe::tcStr, "#103", "CRT", 1, 1, Versao400() ? 1 : 0, CRTCTeToStr(e.CRT),
          "Código do Regime Tributário");
  Campo(g, dfe::tcStr, "#104", "ISUFEmit", 8, 9, 0, e.ISUFEmit, "Inscrição do emitente da Suframa");
  return no;
}

TNoXml TCTeXmlWriter::GerarEnderecoNacional(const char* nome, const TEnderEmit& endereco,
                                            const char* idFone) {
  int cMun = endereco.cMun;
  std::string xMun = endereco.xMun;
  std::string UF = endereco.UF;
  AjustarMunicipioUF(cMun, xMun, UF, 1058);

  TNoXml no = CriarElemento(nome);
  dfe::TRUViXmlNode& g = *no;
  Campo(g, dfe::tcStr, "C05", "xLgr", 2, 60, 1, endereco.xLgr, "Logradouro");
  Campo(g, dfe::tcStr, "C06", "nro", 1, 60, 1,
        dfe::AjustarNumeroEndereco(Opcoes().AjustarTagNro, endereco.nro), "Número do Logradouro");
  Campo(g, dfe::tcStr, "C07", "xCpl", 1, 60, 0, endereco.xCpl, "Complemento");
  Campo(g, dfe::tcStr, "C08", "xBairro", 2, 60, 1, endereco.xBairro, "Bairro");
  Campo(g, dfe::tcInt, "C09", "cMun", 7, 7, 1, cMun, "Código IBGE do município");
  if (!dfe::CodigoMunicipioValido(cMun)) Invalido("C09", "cMun", "Código IBGE do município");
  Campo(g, dfe::tcStr, "C10", "xMun", 2, 60, 1, xMun, "Nome do município");
  Campo(g, dfe::tcInt, "C12", "CEP", 8, 8, 1, endereco.CEP, "CEP");
  Campo(g, dfe::tcStr, "C11", "UF", 2, 2, 1, UF, "Sigla da UF");
  if (!dfe::UFValida(UF)) Invalido("C11", "UF", "Sigla da UF");
  Campo(g, dfe::tcStr, idFone, "fone", 7, 12, 0, rtl::OnlyNumber(endereco.fone), "Telefone");
  return no;
}

TNoXml TCTeXmlWriter::GerarEnderEmit() {
  return GerarEnderecoNacional("enderEmit", cte_.emit.enderEmit, "C15");
}

TNoXml TCTeXmlWriter::GerarOrigem() {
  if (Vazio(cte_.origem.xLgr)) return nullptr;
  return GerarEnderecoNacional("origem", cte_.origem, "126");
}

TNoXml TCTeXmlWriter::GerarDestino() {
  if (Vazio(cte_.destino.xLgr)) return nullptr;
  return GerarEnderecoNacional("destino", cte_.destino, "126");
}

TNoXml TCTeXmlWriter::GerarToma() {
  TToma& t = cte_.toma;
  if (Vazio(t.IE) && Vazio(t.xNome)) return nullptr;
  const bool simplificado = ModeloCTeSimp();
  TNoXml no = CriarElemento("toma");
  dfe::TRUViXmlNode& g = *no;
  if (simplificado) {
    Campo(g, dfe::tcStr, "#036", "toma", 1, 1, 1, TpTomadorToStr(t.Toma), "Tomador do Serviço");
    Campo(g, dfe::tcStr, "#037", "indIEToma", 1, 1, 1, dfe::IndIEDestToStr(t.indIEToma),
          "Indicador de I.E. do tomador");
  }
  DocumentoParte(g, "#064", "#065", t.CNPJCPF, t.enderToma.cPais);
  g.AppendLeaf(GerarIE(t.IE, t.enderToma.UF));
  // Only the simplified CT-e's taker carries the homologation name; the CT-e OS keeps its own.
  const std::string nome =
      simplificado && cte_.ide.tpAmb == dfe::taHomologacao ? kHomologacao400 : t.xNome;
  Campo(g, dfe::tcStr, "#068", "xNome", 2, 60, 1, nome, "Razão social ou Nome");
  Campo(g, dfe::tcStr, "#069", "xFant", 2, 60, 0, t.xFant, "Nome fantasia");
  Campo(g, dfe::tcStr, "#070", "fone", 7, 12, 0, rtl::OnlyNumber(t.fone), "Telefone");
  g.AppendLeaf(GerarEndereco("enderToma", t.enderToma));
  Campo(g, dfe::tcStr, "#082", "email", 1, 60, 0, t.email, "Endereço de E-mail");
  return no;
}

TNoXml TCTeXmlWriter::GerarParte(const char* grupo, const char* grupoEndereco,
                                 const std::string& CNPJCPF, const std::string& IE,
                                 const std::string& xNome, const std::string* xFant,
                                 const std::string& fone, const std::string* ISUF,
                                 TEndereco& endereco, const std::string& email) {
  if (Vazio(CNPJCPF) && Vazio(xNome)) return nullptr;
  TNoXml no = CriarElemento(grupo);
  dfe::TRUViXmlNode& g = *no;
  DocumentoParte(g, "#039", "#040", CNPJCPF, endereco.cPais);
  g.AppendLeaf(GerarIE(IE, endereco.UF));
  Campo(g, dfe::tcStr, "#042", "xNome", 2, 60, 1, NomeParte(xNome), "Razão social ou Nome");
  if (xFant != nullptr) Campo(g, dfe::tcStr, "#117", "xFant", 2, 60, 0, *xFant, "Nome fantasia");
  Campo(g, dfe::tcStr, "#044", "fone", 7, 12, 0, rtl::OnlyNumber(fone), "Telefone");
  if (ISUF != nullptr) {
    Campo(g, dfe::tcStr, "#184", "ISUF", 8, 9, 0, *ISUF, "Inscrição na SUFRAMA");
    if (Opcoes().ValidarInscricoes && !Vazio(*ISUF) && !dfe::ISUFValida(rtl::Trim(*ISUF)))
      Invalido("#184", "ISUF", "Inscrição na SUFRAMA");
  }
  g.AppendLeaf(GerarEndereco(grupoEndereco, endereco));
  Campo(g, dfe::tcStr, "#056", "email", 1, 60, 0, email, "Endereço de E-mail");
  return no;
}

TNoXml TCTeXmlWriter::GerarRem() {
  TRem& r = cte_.rem;
  TNoXml no = GerarParte("rem", "enderReme", r.CNPJCPF, r.IE, r.xNome, &r.xFant, r.fone,
                         nullptr, r.enderReme, r.email);
  if (no != nullptr && versaoDF_ == ve200) no->AppendLeaf(GerarLocal("locColeta", r.locColeta));
  return no;
}

TNoXml TCTeXmlWriter::GerarLocal(const char* nome, const TLocColeta& l) {
  if (Vazio(l.CNPJCPF) && Vazio(l.xNome) && Vazio(l.xLgr)) return nullptr;
  int cMun = l.cMun;
  std::string xMun = l.xMun;
  std::string UF = l.UF;
  AjustarMunicipioUF(cMun, xMun, UF, 1058);
  TNoXml no = CriarElemento(nome);
  dfe::TRUViXmlNode& g = *no;
  g.AppendLeaf(EscreverCampoCNPJCPF("#114", "#115", l.CNPJCPF, 1, true));
  Campo(g, dfe::tcStr, "#116", "xNome", 2, 60, 1, l.xNome, "Razão social ou Nome");
  Campo(g, dfe::tcStr, "#117", "xLgr", 2, 255, 1, l.xLgr, "Logradouro");
  Campo(g, dfe::tcStr, "#118", "nro", 1, 60, 1,
        dfe::AjustarNumeroEndereco(Opcoes().AjustarTagNro, l.nro), "Número do Logradouro");
  Campo(g, dfe::tcStr, "#119", "xCpl", 1, 60, 0, l.xCpl, "Complemento");
  Campo(g, dfe::tcStr, "#120", "xBairro", 2, 60, 1, l.xBairro, "Bairro");
  Campo(g, dfe::tcInt, "#121", "cMun", 7, 7, 1, cMun, "Código IBGE do município");
  if (!dfe::CodigoMunicipioValido(cMun)) Invalido("#121", "cMun", "Código IBGE do município");
  Campo(g, dfe::tcStr, "#122", "xMun", 2, 60, 1, xMun, "Nome do município");
  Campo(g, dfe::tcStr, "#123", "UF", 2, 2, 1, UF, "Sigla da UF");
  if (!dfe::UFValida(UF)) Invalido("#123", "UF", "Sigla da UF");
  return no;
}

TNoXml TCTeXmlWriter::GerarExped() {
  TExped& e = cte_.exped;
  return GerarParte("exped", "enderExped", e.CNPJCPF, e.IE, e.xNome, nullptr, e.fone, nullptr,
                    e.enderExped, e.email);
}

TNoXml TCTeXmlWriter::GerarReceb() {
  TReceb& r = cte_.receb;
  return GerarParte("receb", "enderReceb", r.CNPJCPF, r.IE, r.xNome, nullptr, r.fone, nullptr,
                    r.enderReceb, r.email);
}

TNoXml TCTeXmlWriter::GerarDest() {
  TDest& d = cte_.dest;
  TNoXml no = GerarParte("dest", "enderDest", d.CNPJCPF, d.IE, d.xNome, nullptr, d.fone,
                         &d.ISUF, d.enderDest, d.email);
  if (no != nullptr && versaoDF_ == ve200) {
    const TLocEnt& e = d.locEnt;
    no->AppendLeaf(GerarLocal(
        "locEnt", {e.CNPJCPF, e.xNome, e.xLgr, e.nro, e.xCpl, e.xBairro, e.cMun, e.xMun, e.UF}));
  }
  return no;
}

}  // namespace cte
