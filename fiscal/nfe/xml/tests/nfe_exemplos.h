// Notes of the main shapes for the writer's tests, each valid against the official schema
// of its layout once signed (AssinaturaFicticia gives a block the schema accepts without a
// real signature), and the helpers the tests share: the path to a written element and the
// schema check by xmllint. The values are fixed, so every shape gives the same bytes on
// every run. Header-only: a test program compiles only its own _test.cpp.
#pragma once

#include <sys/wait.h>
#include <time.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/xml/nfe_xml_writer.h"
#include "platform/rtl/datetime.h"
#include "tests/support/test_support.h"

namespace nfe::exemplos {

// Schema packages of the shared schemas folder: the classic layout and the one that holds
// the tax-reform groups.
inline constexpr const char* kPacoteClassico = "4.00-PL_009o";
inline constexpr const char* kPacoteReforma = "4.00-PL_010d";

// Valid documents of the well-known published examples.
inline constexpr const char* kCNPJEmitente = "11222333000181";
inline constexpr const char* kIEEmitente = "110042490114";  // São Paulo
inline constexpr const char* kCNPJDestinatario = "11444777000161";
inline constexpr const char* kCPFDestinatario = "12345678909";

// 10 May 2024, 10:30:00.
inline rtl::TDateTime DataEmissao() { return rtl::EncodeDateTime(2024, 5, 10, 10, 30, 0, 0); }

// An amount rounded to cents, as the fixtures keep every value the layout writes with two
// decimals.
inline double Centavos(double v) { return std::round(v * 100) / 100; }

// ---- Building blocks --------------------------------------------------------------------------

inline void PreencherIdentificacao(TNFe& n, int modelo) {
  n.infNFe.Versao = 4.00;
  TIde& ide = n.Ide;
  ide.cUF = 35;
  ide.cNF = 12345678;
  ide.natOp = "VENDA DE MERCADORIA";
  ide.modelo = modelo;
  ide.serie = 1;
  ide.nNF = 1234;
  ide.dEmi = DataEmissao();
  if (modelo == 55) ide.dSaiEnt = DataEmissao();
  ide.tpNF = dfe::tnSaida;
  ide.idDest = doInterna;
  ide.cMunFG = 3550308;
  ide.tpImp = modelo == 65 ? dfe::tiNFCe : dfe::tiRetrato;
  ide.tpEmis = dfe::teNormal;
  ide.tpAmb = dfe::taHomologacao;
  ide.finNFe = fnNormal;
  ide.indFinal = modelo == 65 ? cfConsumidorFinal : cfNao;
  ide.indPres = pcPresencial;
  ide.procEmi = dfe::peAplicativoContribuinte;
  ide.verProc = "QV 1.0";

  TEmit& emit = n.Emit;
  emit.CNPJCPF = kCNPJEmitente;
  emit.xNome = "EMPRESA DE TESTES LTDA";
  emit.xFant = "TESTES";
  emit.IE = kIEEmitente;
  emit.CRT = crtRegimeNormal;
  TenderEmit& end = emit.EnderEmit;
  end.xLgr = "RUA DAS FLORES";
  end.nro = "100";
  end.xBairro = "CENTRO";
  end.cMun = 3550308;
  end.xMun = "SAO PAULO";
  end.UF = "SP";
  end.CEP = 1001000;
  end.cPais = 1058;
  end.xPais = "BRASIL";
  end.fone = "1133334444";

  n.Transp.modFrete = mfSemFrete;
}

// A company recipient in São Paulo, a taxpayer.
inline void PreencherDestinatarioSP(TNFe& n) {
  TDest& d = n.Dest;
  d.CNPJCPF = kCNPJDestinatario;
  d.xNome = "CLIENTE DE TESTES SA";
  d.indIEDest = dfe::inNaoContribuinte;
  TEnderDest& end = d.EnderDest;
  end.xLgr = "AVENIDA PAULISTA";
  end.nro = "1000";
  end.xBairro = "BELA VISTA";
  end.cMun = 3550308;
  end.xMun = "SAO PAULO";
  end.UF = "SP";
  end.CEP = 1310100;
  end.cPais = 1058;
  end.xPais = "BRASIL";
}

// A product line of `quantidade` units at `preco`, with PIS and COFINS taxed at 1.65% and
// 7.6% of its value; the ICMS is left for the shape to fill.
inline TDetCollectionItem& NovoItem(TNFe& n, double quantidade, double preco,
                                    const char* cfop = "5102") {
  TDetCollectionItem& d = n.Det.New();
  const int numero = n.Det.Count();
  TProd& p = d.Prod;
  p.nItem = numero;
  p.cProd = "P" + std::to_string(1000 + numero);
  p.cEAN = "SEM GTIN";
  p.xProd = "PRODUTO DE TESTE " + std::to_string(numero);
  p.NCM = "61091000";
  p.CFOP = cfop;
  p.uCom = "UN";
  p.qCom = quantidade;
  p.vUnCom = preco;
  p.vProd = quantidade * preco;
  p.cEANTrib = "SEM GTIN";
  p.uTrib = "UN";
  p.qTrib = quantidade;
  p.vUnTrib = preco;
  p.IndTot = itSomaTotalNFe;
  const rtl::Currency vProd = p.vProd;
  d.Imposto.PIS.CST = dfe::pis01;
  d.Imposto.PIS.vBC = vProd;
  d.Imposto.PIS.pPIS = 1.65;
  d.Imposto.PIS.vPIS = Centavos(vProd.ToDouble() * 0.0165);
  d.Imposto.COFINS.CST = dfe::cof01;
  d.Imposto.COFINS.vBC = vProd;
  d.Imposto.COFINS.pCOFINS = 7.6;
  d.Imposto.COFINS.vCOFINS = Centavos(vProd.ToDouble() * 0.076);
  return d;
}

// ICMS 00 at `aliquota` on the item's whole value.
inline void ICMS00(TDetCollectionItem& d, double aliquota) {
  TICMS& i = d.Imposto.ICMS;
  i.CST = dfe::cst00;
  i.modBC = dbiValorOperacao;
  i.vBC = d.Prod.vProd;
  i.pICMS = aliquota;
  i.vICMS = Centavos(d.Prod.vProd.ToDouble() * aliquota / 100);
}

// ICMSTot from the items, and one cash payment of the whole value.
inline void FecharTotais(TNFe& n) {
  TICMSTot& t = n.Total.ICMSTot;
  t = TICMSTot{};
  for (const TDetCollectionItem& d : n.Det) {
    const TImposto& imp = d.Imposto;
    t.vProd = t.vProd + d.Prod.vProd;
    t.vBC = t.vBC + imp.ICMS.vBC;
    t.vICMS = t.vICMS + imp.ICMS.vICMS;
    t.vBCST = t.vBCST + imp.ICMS.vBCST;
    t.vST = t.vST + imp.ICMS.vICMSST;
    t.vPIS = t.vPIS + imp.PIS.vPIS;
    t.vCOFINS = t.vCOFINS + imp.COFINS.vCOFINS;
    t.vFCPUFDest = t.vFCPUFDest + imp.ICMSUFDest->vFCPUFDest;
    t.vICMSUFDest = t.vICMSUFDest + imp.ICMSUFDest->vICMSUFDest;
    t.vICMSUFRemet = t.vICMSUFRemet + imp.ICMSUFDest->vICMSUFRemet;
  }
  t.vNF = t.vProd + t.vST;
}

inline void PagamentoEmDinheiro(TNFe& n) {
  TpagCollectionItem& p = n.pag.New();
  p.tPag = fpDinheiro;
  p.vPag = n.Total.ICMSTot.vNF;
}

// ---- The shapes -------------------------------------------------------------------------------

// NF-e of one item, the issuer in regime `crt` (ICMS 00, or CSOSN 102 in the Simples
// Nacional), of layout `versao`.
inline TNFe NotaUmItem(double versao = 4.00, TpcnCRT crt = crtRegimeNormal) {
  TNFe n;
  PreencherIdentificacao(n, 55);
  n.infNFe.Versao = versao;
  n.Emit.CRT = crt;
  PreencherDestinatarioSP(n);
  TDetCollectionItem& d = NovoItem(n, 2, 10.5);
  if (crt == crtSimplesNacional || crt == crtMEI)
    d.Imposto.ICMS.CSOSN = dfe::csosn102;
  else
    ICMS00(d, 18);
  FecharTotais(n);
  PagamentoEmDinheiro(n);
  return n;
}

// NF-e of the normal regime with one item of each ICMS situation 00, 10, 20, 60 and 90.
inline TNFe NotaRegimeNormal() {
  TNFe n;
  PreencherIdentificacao(n, 55);
  PreencherDestinatarioSP(n);
  ICMS00(NovoItem(n, 1, 100), 18);

  TICMS& i10 = NovoItem(n, 2, 50, "5401").Imposto.ICMS;
  i10.CST = dfe::cst10;
  i10.modBC = dbiValorOperacao;
  i10.vBC = 100;
  i10.pICMS = 18;
  i10.vICMS = 18;
  i10.modBCST = dbisMargemValorAgregado;
  i10.pMVAST = 40;
  i10.vBCST = 140;
  i10.pICMSST = 18;
  i10.vICMSST = 7.2;

  TICMS& i20 = NovoItem(n, 4, 25).Imposto.ICMS;
  i20.CST = dfe::cst20;
  i20.modBC = dbiValorOperacao;
  i20.pRedBC = 33.33;
  i20.vBC = 66.67;
  i20.pICMS = 18;
  i20.vICMS = 12;

  TICMS& i60 = NovoItem(n, 1, 80, "5405").Imposto.ICMS;
  i60.CST = dfe::cst60;
  i60.vBCSTRet = 90;
  i60.pST = 18;
  i60.vICMSSubstituto = 9;
  i60.vICMSSTRet = 7.2;

  TICMS& i90 = NovoItem(n, 3, 10).Imposto.ICMS;
  i90.CST = dfe::cst90;
  i90.modBC = dbiValorOperacao;
  i90.vBC = 30;
  i90.pICMS = 12;
  i90.vICMS = 3.6;

  FecharTotais(n);
  PagamentoEmDinheiro(n);
  n.infRespTec.CNPJ = kCNPJEmitente;
  n.infRespTec.xContato = "SUPORTE";
  n.infRespTec.email = "suporte@example.com";
  n.infRespTec.fone = "1133334444";
  return n;
}

// NF-e of a Simples Nacional issuer with one item of each CSOSN 101, 102, 500 and 900.
inline TNFe NotaSimplesNacional() {
  TNFe n;
  PreencherIdentificacao(n, 55);
  n.Emit.CRT = crtSimplesNacional;
  PreencherDestinatarioSP(n);
  auto simples = [](TDetCollectionItem& d, dfe::TCSOSNIcms csosn) -> TICMS& {
    d.Imposto.PIS = TPIS{};
    d.Imposto.PIS.CST = dfe::pis07;
    d.Imposto.COFINS = TCOFINS{};
    d.Imposto.COFINS.CST = dfe::cof07;
    d.Imposto.ICMS.CSOSN = csosn;
    return d.Imposto.ICMS;
  };
  TICMS& s101 = simples(NovoItem(n, 1, 100), dfe::csosn101);
  s101.pCredSN = 2.5;
  s101.vCredICMSSN = 2.5;
  simples(NovoItem(n, 2, 15), dfe::csosn102);
  TICMS& s500 = simples(NovoItem(n, 1, 40, "5405"), dfe::csosn500);
  s500.vBCSTRet = 45;
  s500.pST = 18;
  s500.vICMSSubstituto = 4.5;
  s500.vICMSSTRet = 3.6;
  TICMS& s900 = simples(NovoItem(n, 5, 8), dfe::csosn900);
  s900.modBC = dbiValorOperacao;
  s900.vBC = 40;
  s900.pICMS = 18;
  s900.vICMS = 7.2;
  s900.pCredSN = 2.5;
  s900.vCredICMSSN = 1;
  FecharTotais(n);
  // The Simples Nacional issuer's own ICMS is not totalled in vBC and vICMS.
  n.Total.ICMSTot.vBC = 0;
  n.Total.ICMSTot.vICMS = 0;
  PagamentoEmDinheiro(n);
  return n;
}

// NFC-e to an unidentified consumer, paid partly by credit card and partly in cash with
// change, with the QR code of the version-2 form for its own key.
inline TNFe NotaNFCe() {
  TNFe n;
  PreencherIdentificacao(n, 65);
  ICMS00(NovoItem(n, 1, 12.9), 18);
  ICMS00(NovoItem(n, 3, 4.5), 18);
  FecharTotais(n);

  TpagCollectionItem& cartao = n.pag.New();
  cartao.tPag = fpCartaoCredito;
  cartao.vPag = 20;
  cartao.tpIntegra = dfe::tiPagNaoIntegrado;
  cartao.tBand = bcVisa;
  cartao.cAut = "123456";
  TpagCollectionItem& dinheiro = n.pag.New();
  dinheiro.tPag = fpDinheiro;
  dinheiro.vPag = 10;
  n.pag.vTroco = rtl::Currency(30) - n.Total.ICMSTot.vNF;

  const std::string chave =
      dfe::MontarChaveAcesso(n.Ide.cUF, n.Ide.dEmi, n.Emit.CNPJCPF, n.Ide.serie, n.Ide.nNF, 1,
                             n.Ide.cNF, n.Ide.modelo);
  n.infNFeSupl->qrCode = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=" + chave +
                        "|2|2|1|0123456789ABCDEF0123456789ABCDEF01234567";
  n.infNFeSupl->urlChave = "https://www.homologacao.nfce.fazenda.sp.gov.br/consulta";
  return n;
}

// Interstate sale from São Paulo to a final consumer in Rio de Janeiro who pays no ICMS,
// with the destination state's share (ICMSUFDest).
inline TNFe NotaInterestadualDifal() {
  TNFe n;
  PreencherIdentificacao(n, 55);
  n.Ide.idDest = doInterestadual;
  n.Ide.indFinal = cfConsumidorFinal;
  n.Ide.indPres = pcInternet;
  n.Ide.indIntermed = iiOperacaoSemIntermediador;
  TDest& d = n.Dest;
  d.CNPJCPF = kCPFDestinatario;
  d.xNome = "CONSUMIDOR DE TESTES";
  d.indIEDest = dfe::inNaoContribuinte;
  TEnderDest& end = d.EnderDest;
  end.xLgr = "RUA DO OUVIDOR";
  end.nro = "50";
  end.xBairro = "CENTRO";
  end.cMun = 3304557;
  end.xMun = "RIO DE JANEIRO";
  end.UF = "RJ";
  end.CEP = 20040030;
  end.cPais = 1058;
  end.xPais = "BRASIL";

  TDetCollectionItem& item = NovoItem(n, 1, 1000, "6108");
  ICMS00(item, 12);
  TICMSUFDest& u = *item.Imposto.ICMSUFDest;
  u.vBCUFDest = 1000;
  u.vBCFCPUFDest = 1000;
  u.pFCPUFDest = 2;
  u.pICMSUFDest = 20;
  u.pICMSInter = 12;
  u.pICMSInterPart = 100;
  u.vFCPUFDest = 20;
  u.vICMSUFDest = 80;
  u.vICMSUFRemet = 0;
  FecharTotais(n);
  PagamentoEmDinheiro(n);
  return n;
}

// NF-e with the tax-reform groups: an item taxed in full (CST 000) and one with a reduced
// rate (CST 200), and their IBS/CBS totals.
inline TNFe NotaIBSCBS() {
  TNFe n;
  PreencherIdentificacao(n, 55);
  PreencherDestinatarioSP(n);
  n.Ide.cMunFGIBS = 3550308;
  auto ibscbs = [](TDetCollectionItem& d, dfe::TCSTIBSCBS cst, const char* classe,
                   double reducao) {
    TIBSCBS& t = *d.Imposto.IBSCBS;
    t.CST = cst;
    t.cClassTrib = classe;
    TgIBSCBS& g = t.gIBSCBS;
    const double base = d.Prod.vProd.ToDouble();
    const double fator = 1 - reducao / 100;
    g.vBC = base;
    g.gIBSUF.pIBSUF = 0.1;
    g.gIBSUF.vIBSUF = Centavos(base * 0.001 * fator);
    g.gIBSMun.pIBSMun = 0;
    g.gIBSMun.vIBSMun = 0;
    g.gCBS.pCBS = 0.9;
    g.gCBS.vCBS = Centavos(base * 0.009 * fator);
    if (reducao > 0) {
      g.gIBSUF.gRed.pRedAliq = reducao;
      g.gIBSUF.gRed.pAliqEfet = 0.1 * fator;
      g.gCBS.gRed.pRedAliq = reducao;
      g.gCBS.gRed.pAliqEfet = 0.9 * fator;
    }
    g.vIBS = g.gIBSUF.vIBSUF + g.gIBSMun.vIBSMun;
  };
  TDetCollectionItem& cheio = NovoItem(n, 10, 10);
  ICMS00(cheio, 18);
  ibscbs(cheio, dfe::cst000, "000001", 0);
  TDetCollectionItem& reduzido = NovoItem(n, 4, 50);
  ICMS00(reduzido, 18);
  ibscbs(reduzido, dfe::cst200, "200003", 60);
  FecharTotais(n);

  TIBSCBSTot& tot = *n.Total.IBSCBSTot;
  for (const TDetCollectionItem& d : n.Det) {
    const TgIBSCBS& g = d.Imposto.IBSCBS->gIBSCBS;
    tot.vBCIBSCBS += g.vBC;
    tot.gIBS.gIBSUFTot.vIBSUF += g.gIBSUF.vIBSUF;
    tot.gIBS.gIBSMunTot.vIBSMun += g.gIBSMun.vIBSMun;
    tot.gIBS.vIBS += g.vIBS;
    tot.gCBS.vCBS += g.gCBS.vCBS;
  }
  PagamentoEmDinheiro(n);
  return n;
}

// ---- Helpers ----------------------------------------------------------------------------------

// A signature block of well-formed placeholder values: the schema accepts it, a verifier
// does not.
inline void AssinaturaFicticia(TNFe& n) {
  n.signature.DigestValue = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
  n.signature.SignatureValue = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
  n.signature.X509Certificate = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
}

// The element at the path of names below the NFe element (inside nfeProc when the note is
// wrapped), each step the first child of that name; null when a step is missing.
inline const dfe::TRUViXmlNode* Caminho(const TNFeXmlWriter& w,
                                        std::initializer_list<std::string_view> caminho) {
  const dfe::TRUViXmlNode* no = w.Document().Root();
  if (no && no->Name() == "nfeProc") no = no->Childrens().Find("NFe");
  for (std::string_view nome : caminho) {
    if (!no) return nullptr;
    no = no->Childrens().Find(std::string(nome));
  }
  return no;
}

// The names of the element's child elements in order (empty for null).
inline std::vector<std::string> Filhos(const dfe::TRUViXmlNode* no) {
  std::vector<std::string> nomes;
  if (no)
    for (const dfe::TRUViXmlNode& f : no->Childrens())
      if (f.NodeType() == dfe::ntElement) nomes.push_back(f.Name());
  return nomes;
}

// The text of the element at the path (Caminho); "(ausente)" when it is missing.
inline std::string Texto(const TNFeXmlWriter& w, std::initializer_list<std::string_view> caminho) {
  const dfe::TRUViXmlNode* no = Caminho(w, caminho);
  return no ? no->Content() : std::string("(ausente)");
}

inline std::vector<std::string> Alertas(const TNFeXmlWriter& w) {
  return std::vector<std::string>(w.ListaDeAlertas().begin(), w.ListaDeAlertas().end());
}

// The machine's time zone (the TZ variable) for the life of one test, then the one it had.
class TFusoDaMaquina {
public:
  explicit TFusoDaMaquina(const char* zona) {
    if (const char* atual = std::getenv("TZ")) anterior_ = atual;
    setenv("TZ", zona, 1);
    tzset();
  }
  ~TFusoDaMaquina() {
    if (anterior_)
      setenv("TZ", anterior_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  TFusoDaMaquina(const TFusoDaMaquina&) = delete;
  TFusoDaMaquina& operator=(const TFusoDaMaquina&) = delete;

private:
  std::optional<std::string> anterior_;
};

struct TResultadoSchema {
  bool valido = false;
  std::string mensagens;  // what the tool printed
};

// Runs a shell command; valido is its exit status 0, mensagens what it printed (both
// streams).
inline TResultadoSchema Executar(const std::string& comando) {
  TResultadoSchema r;
  FILE* saida = popen((comando + " 2>&1").c_str(), "r");
  if (!saida) {
    r.mensagens = "não foi possível executar: " + comando;
    return r;
  }
  char bloco[4096];
  size_t lidos = 0;
  while ((lidos = fread(bloco, 1, sizeof bloco, saida)) > 0) r.mensagens.append(bloco, lidos);
  const int status = pclose(saida);
  r.valido = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return r;
}

// xmllint's verdict on the text against <schemas>/nfe/<pacote>/<xsd>. Call after
// QV_REQUIRE_SCHEMAS().
inline TResultadoSchema ValidarSchema(const std::string& xml, const std::string& pacote,
                                      const std::string& xsd = "nfe_v4.00.xsd") {
  qvtest::TTempDir dir;
  const std::string arquivo = dir.File("nota.xml");
  qvtest::WriteFile(arquivo, xml);
  return Executar("xmllint --noout --schema '" + qvtest::SchemasDir() + "/nfe/" + pacote + "/" +
                  xsd + "' '" + arquivo + "'");
}

// ---- Transport, billing, payment, closing groups and the other item taxes ------------------

// The serialised element at the path (Caminho); "" when it is missing.
inline std::string XmlDe(const TNFeXmlWriter& w, std::initializer_list<std::string_view> caminho) {
  const dfe::TRUViXmlNode* no = Caminho(w, caminho);
  return no ? no->OuterXml() : std::string();
}

// NF-e with every group of the item taxes besides ICMS and of the closing part of infNFe:
// a good with taxed IPI, PIS and COFINS ST, a presumed credit, a partial return and item
// observations; an import with II and non-taxed IPI; a service with ISSQN; the service and
// withholding totals; carrier, transport withholding, vehicle and trailers, volumes with
// seals; invoice and instalments; card and cash payments with change; intermediary,
// additional information, export, purchase, sugar cane and the technical responsible.
inline TNFe NotaGruposCompletos() {
  TNFe n;
  PreencherIdentificacao(n, 55);
  PreencherDestinatarioSP(n);
  n.Ide.indIntermed = iiOperacaoComIntermediador;
  n.Ide.indPres = pcInternet;

  TDetCollectionItem& bem = NovoItem(n, 10, 10);
  ICMS00(bem, 18);
  TIPI& ipi = *bem.Imposto.IPI;
  ipi.CST = ipi50;
  ipi.vBC = 100;
  ipi.pIPI = 5;
  ipi.vIPI = 5;
  TPISST& pisst = *bem.Imposto.PISST;
  pisst.vBc = 100;
  pisst.pPis = 1.65;
  pisst.vPIS = 1.65;
  pisst.indSomaPISST = ispPISSTNaoCompoe;
  TCOFINSST& cofinsst = *bem.Imposto.COFINSST;
  cofinsst.qBCProd = 10;
  cofinsst.vAliqProd = 0.76;
  cofinsst.vCOFINS = 7.6;
  cofinsst.indSomaCOFINSST = iscCOFINSSTNaoCompoe;
  bem.Prod.cBenef = "SP000001";
  TCredPresumidoCollectionItem& credito = bem.Prod.CredPresumido.New();
  credito.cCredPresumido = "SP000002";
  credito.pCredPresumido = 2;
  credito.vCredPresumido = 2;
  bem.pDevol = 50;
  bem.vIPIDevol = 2.5;
  bem.infAdProd = "LOTE 7";
  *bem.obsCont = {"PEDIDO", "77"};
  *bem.obsFisco = {"ARTIGO", "ART 1"};

  TDetCollectionItem& importado = NovoItem(n, 1, 200, "3102");
  ICMS00(importado, 18);
  TII& ii = importado.Imposto.II;
  ii.vBc = 200;
  ii.vDespAdu = 10;
  ii.vII = 20;
  ii.vIOF = 0.76;
  importado.Imposto.IPI->CST = ipi03;
  importado.Imposto.IPI->cEnq = "999";

  TDetCollectionItem& servico = NovoItem(n, 1, 50, "5933");
  servico.Prod.NCM = "00";
  TISSQN& iss = *servico.Imposto.ISSQN;
  iss.vBC = 50;
  iss.vAliq = 5;
  iss.vISSQN = 2.5;
  iss.cMunFG = 3550308;
  iss.cListServ = "14.01";
  iss.indISS = iiExigivel;
  iss.indIncentivo = dfe::iiNao;

  FecharTotais(n);
  TTotal& t = n.Total;
  // The service's value is in ISSQNtot, not in ICMSTot's products.
  t.ICMSTot.vProd = t.ICMSTot.vProd - servico.Prod.vProd;
  t.ICMSTot.vIPI = ipi.vIPI;
  t.ICMSTot.vII = ii.vII;
  t.ICMSTot.vIPIDevol = bem.vIPIDevol;
  t.ICMSTot.vNF = t.ICMSTot.vProd + t.ICMSTot.vIPI + t.ICMSTot.vII;
  t.ISSQNtot->vServ = 50;
  t.ISSQNtot->vBC = 50;
  t.ISSQNtot->vISS = 2.5;
  t.ISSQNtot->dCompet = rtl::EncodeDate(2024, 5, 10);
  t.ISSQNtot->cRegTrib = dfe::RTISSMEEPP;
  t.retTrib->vRetPIS = 0.33;
  t.retTrib->vIRRF = 0.75;

  TTransp& tr = n.Transp;
  tr.modFrete = mfContaEmitente;
  *tr.Transporta = {"11444777000161", "TRANSPORTES DE TESTE LTDA", kIEEmitente, "RUA B, 2",
                   "SAO PAULO", "SP"};
  *tr.retTransp = {150, 150, 12, 18, "5353", 3550308};
  tr.veicTransp->placa = "ABC1D23";
  tr.veicTransp->UF = "SP";
  tr.veicTransp->RNTC = "12345678";
  for (const char* placa : {"REB1A23", "REB2B34"}) {
    TReboqueCollectionItem& r = tr.Reboque.New();
    r.placa = placa;
    r.UF = "PR";
  }
  TVolCollectionItem& vol = tr.Vol.New();
  vol.qVol = 3;
  vol.esp = "CAIXA";
  vol.marca = "TESTE";
  vol.nVol = "1-3";
  vol.pesoL = 30.5;
  vol.pesoB = 32.125;
  vol.Lacres.New().nLacre = "LACRE-1";

  n.Cobr.Fat = {"FAT-1", t.ICMSTot.vNF, 0, t.ICMSTot.vNF};
  const rtl::Currency metade = t.ICMSTot.vNF / 2;
  n.Cobr.Dup.Add({"001", rtl::EncodeDate(2024, 6, 10), metade});
  n.Cobr.Dup.Add({"002", rtl::EncodeDate(2024, 7, 10), t.ICMSTot.vNF - metade});

  TpagCollectionItem& cartao = n.pag.New();
  cartao.indPag = ipVista;
  cartao.tPag = fpCartaoCredito;
  cartao.vPag = metade;
  cartao.tpIntegra = dfe::tiPagIntegrado;
  cartao.CNPJ = kCNPJDestinatario;
  cartao.tBand = bcMasterCard;
  cartao.cAut = "AUT-1";
  TpagCollectionItem& dinheiro = n.pag.New();
  dinheiro.tPag = fpDinheiro;
  dinheiro.vPag = t.ICMSTot.vNF - metade + rtl::Currency(10);
  n.pag.vTroco = 10;

  *n.infIntermed = {kCNPJDestinatario, "LOJA-DE-TESTE"};
  TInfAdic& a = n.InfAdic;
  a.infAdFisco = "DOCUMENTO EMITIDO EM AMBIENTE DE TESTES";
  a.infCpl = "PEDIDO 77";
  a.obsCont.Add({"VENDEDOR", "MARIA"});
  a.obsFisco.Add({"LEI", "ART 1"});
  a.procRef.Add({"PROC-1", ipJusticaFederal, taNenhum});
  a.procRef.Add({"PROC-2", ipSEFAZ, taTermoAcordo});
  n.exporta->UFSaidaPais = "SP";
  n.exporta->xLocExporta = "PORTO DE SANTOS";
  n.exporta->xLocDespacho = "RECINTO ALFANDEGADO";
  *n.compra = {"EMP-1", "PED-77", "CONTRATO-1"};
  Tcana& cana = *n.cana;
  cana.safra = "2023/2024";
  cana.ref = "05/2024";
  cana.fordia.Add({1, 12.5});
  cana.fordia.Add({2, 7.5});
  cana.qTotMes = 20;
  cana.qTotAnt = 100;
  cana.qTotGer = 120;
  cana.deduc.Add({"TAXA", 3.5});
  cana.vFor = 1000;
  cana.vTotDed = 3.5;
  cana.vLiqFor = 996.5;
  n.infRespTec = {kCNPJEmitente, "SUPORTE", "suporte@example.com", "1133334444", 0, ""};
  return n;
}

}  // namespace nfe::exemplos
