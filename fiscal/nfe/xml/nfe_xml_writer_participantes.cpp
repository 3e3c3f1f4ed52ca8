// The parties and places: emit, avulsa, dest, retirada, entrega, autXML and agropecuario.
#include "fiscal/nfe/xml/nfe_xml_writer.h"

#include <string>

#include "fiscal/core/auxiliar.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/xml/nfe_xml_writer_internal.h"
#include "platform/rtl/strings.h"

namespace nfe {

using dfe::tcDat;
using dfe::tcDe2;
using dfe::tcInt;
using dfe::tcStr;

namespace {

constexpr const char* kConteudoInvalidoWriterParticipantes = "Conteúdo inválido";
constexpr const char* kDescNome = "Razão social ou Nome";
constexpr const char* kDescLgr = "Logradouro";
constexpr const char* kDescNro = "Número do Logradouro";
constexpr const char* kDescCpl = "Complemento";
constexpr const char* kDescBairro = "Bairro";
constexpr const char* kDescCMun = "Código IBGE do município";
constexpr const char* kDescXMun = "Nome do município";
constexpr const char* kDescUFWriterParticipantes = "Sigla da UF";
constexpr const char* kDescPais = "Código do País";
constexpr const char* kDescXPais = "Nome do País";
constexpr const char* kDescFone = "Telefone";
constexpr const char* kDescIE = "Inscrição Estadual";
constexpr const char* kDescEmail = "Endereço de E-mail";
constexpr const char* kCidadeExterior = "EXTERIOR";
constexpr int kCodigoExterior = 9999999;
constexpr int kPaisBrasil = 1058;
constexpr int kMaximoAutXML = 10;
constexpr int kMaximoDefensivo = 20;

// "ISENTO" stays as it is; any other registration keeps only its digits.
std::string IEParaEscrever(const std::string& ie) {
  const std::string limpa = rtl::Trim(ie);
  return rtl::UpperCase(limpa) == "ISENTO" ? std::string("ISENTO") : rtl::OnlyNumber(limpa);
}

// An address outside Brazil: any country code but none and Brazil's.
bool Estrangeiro(int cPais) { return cPais != 0 && cPais != kPaisBrasil; }

// The country code alert: only for a code outside the built-in country list whose check
// digit is right; a listed code and one with a wrong check digit record nothing. A code not
// given (0) is no country at all, though "0000" passes the check-digit rule.
bool PaisNaoListado(int cPais) { return cPais != 0 && dfe::ConferirCodigoPais(cPais) == 0; }

}  // namespace

void TNFeXmlWriter::PrepararMunicipioUF(int& cMun, std::string& xMun, std::string& UF, int cPais) {
  if (Estrangeiro(cPais)) {
    cMun = kCodigoExterior;
    xMun = kCidadeExterior;
    UF = "EX";
  }
  const TNFeXmlWriterOptions& op = Opcoes();
  if (!op.NormatizarMunicipios) return;
  if (cMun == 0 && xMun != kCidadeExterior) {
    cMun = dfe::BuscarCodigoMunicipio(xMun, UF, op.PathArquivoMunicipios);
  } else if (xMun.empty() && cMun != kCodigoExterior) {
    dfe::BuscarMunicipioPorCodigo(cMun, UF, op.PathArquivoMunicipios, xMun, true);
  }
}

// ---- emit -------------------------------------------------------------------------------------

TNoXml TNFeXmlWriter::Gerar_emit() {
  const TEmit& emit = nfe_.Emit;
  const auto nivel = AbrirNivel("emit");
  TNoXml e = CriarElemento("emit");
  e->AppendLeaf(EscreverCampoCNPJCPF("C02", "C02a", emit.CNPJCPF, 1, true));
  AnexarCampo(*e, tcStr, "C03", "xNome", 2, 60, 1, emit.xNome, kDescNome);
  AnexarCampo(*e, tcStr, "C04", "xFant", 1, 60, 0, emit.xFant, "Nome fantasia");
  e->AppendLeaf(Gerar_enderEmit());
  AnexarCampo(*e, tcStr, "C17", "IE", 2, 14, 1, IEParaEscrever(emit.IE), kDescIE);
  // A note issued by the tax office itself carries the office's registration, not one of
  // the state's taxpayers. A missing registration has had its alert above.
  if (Opcoes().ValidarInscricoes && nfe_.Ide.procEmi != dfe::peAvulsaFisco &&
      !emit.IE.empty() && !dfe::IEValida(emit.IE, dfe::ObterUFPorCodigo(nfe_.Ide.cUF)))
    RegistrarAlerta("C17", "IE", kDescIE, kConteudoInvalidoWriterParticipantes);
  AnexarCampo(*e, tcStr, "C18", "IEST", 2, 14, 0, emit.IEST,
                               "Inscrição Estadual do Substituto tributário");
  AnexarCampo(*e, tcStr, "C19", "IM", 1, 15, 0, emit.IM, "Inscrição Municipal");
  if (!emit.IM.empty())
    AnexarCampo(*e, tcStr, "C20", "CNAE", 7, 7, 0, emit.CNAE,
                                 "Classificação Nacional de Atividades Econômicas");
  if (nfe_.infNFe.Versao >= 2.00)
    AnexarCampo(*e, tcStr, "C21", "CRT", 1, 1, 1, CRTToStr(emit.CRT),
                                 "Código de Regime Tributário");
  AnexarCampo(*e, tcStr, "C22", "ISUFEmit", 8, 9, 0, emit.ISUFEmit,
                               "Inscrição do emitente da Suframa");
  return e;
}

TNoXml TNFeXmlWriter::Gerar_enderEmit() {
  const TenderEmit& end = nfe_.Emit.EnderEmit;
  int cMun = end.cMun;
  std::string xMun = end.xMun;
  std::string uf = end.UF;
  // The issuer is always in Brazil, whatever country the model holds.
  PrepararMunicipioUF(cMun, xMun, uf, kPaisBrasil);

  const auto nivel = AbrirNivel("enderEmit");
  TNoXml e = CriarElemento("enderEmit");
  AnexarCampo(*e, tcStr, "C06", "xLgr", 2, 60, 1, end.xLgr, kDescLgr);
  AnexarCampo(*e, tcStr, "C07", "nro", 1, 60, 1,
                               dfe::AjustarNumeroEndereco(Opcoes().AjustarTagNro, end.nro),
                               kDescNro);
  AnexarCampo(*e, tcStr, "C08", "xCpl", 1, 60, 0, end.xCpl, kDescCpl);
  AnexarCampo(*e, tcStr, "C09", "xBairro", 2, 60, 1, end.xBairro, kDescBairro);
  AnexarCampo(*e, tcInt, "C10", "cMun", 1, 7, 1, cMun, kDescCMun);
  if (!dfe::CodigoMunicipioValido(cMun))
    RegistrarAlerta("C10", "cMun", kDescCMun, kConteudoInvalidoWriterParticipantes);
  AnexarCampo(*e, tcStr, "C11", "xMun", 2, 60, 1, xMun, kDescXMun);
  AnexarCampo(*e, tcStr, "C12", "UF", 2, 2, 1, uf, kDescUFWriterParticipantes);
  if (!dfe::UFValida(uf)) RegistrarAlerta("C12", "UF", kDescUFWriterParticipantes, kConteudoInvalidoWriterParticipantes);
  AnexarCampo(*e, tcInt, "C13", "CEP", 8, 8, 1, end.CEP, "CEP");
  AnexarCampo(*e, tcInt, "C14", "cPais", 4, 4, 0, kPaisBrasil, kDescPais);
  AnexarCampo(*e, tcStr, "C15", "xPais", 1, 60, 0, end.xPais, kDescXPais);
  AnexarCampo(*e, tcStr, "C16", "fone", 6, 14, 0, rtl::OnlyNumber(end.fone), kDescFone);
  return e;
}

// ---- avulsa -----------------------------------------------------------------------------------

TNoXml TNFeXmlWriter::Gerar_avulsa() {
  const TAvulsa& a = nfe_.Avulsa;
  if (rtl::Trim(a.CNPJ).empty()) return nullptr;
  const auto nivel = AbrirNivel("avulsa");
  TNoXml e = CriarElemento("avulsa");
  AnexarCampo(*e, tcStr, "D02", "CNPJ", 14, 14, 1, a.CNPJ, "CNPJ(MF)");
  AnexarCampo(*e, tcStr, "D03", "xOrgao", 1, 60, 1, a.xOrgao, "Orgão emitente");
  AnexarCampo(*e, tcStr, "D04", "matr", 1, 60, 1, a.matr, "Matrícula do agente");
  AnexarCampo(*e, tcStr, "D05", "xAgente", 1, 60, 1, a.xAgente, "Nome do agente");
  AnexarCampo(*e, tcStr, "D06", "fone", 6, 14, 0, rtl::OnlyNumber(a.fone), kDescFone);
  AnexarCampo(*e, tcStr, "D07", "UF", 2, 2, 1, a.UF, kDescUFWriterParticipantes);
  if (!dfe::UFValida(a.UF)) RegistrarAlerta("D07", "UF", kDescUFWriterParticipantes, kConteudoInvalidoWriterParticipantes);
  AnexarCampo(*e, tcStr, "D08", "nDAR", 1, 60, 0, a.nDAR,
                               "Número do Documento Arrecadação de Receita");
  AnexarCampo(*e, tcDat, "D09", "dEmi", 10, 10, 0, a.dEmi, "Data de emissão");
  AnexarCampo(*e, tcDe2, "D10", "vDAR", 1, 15, 0, a.vDAR,
                               "Valor total constante no Documento de arrecadação de Receita");
  AnexarCampo(*e, tcStr, "D11", "repEmi", 1, 60, 1, a.repEmi, "Repartição Fiscal emitente");
  AnexarCampo(*e, tcDat, "D12", "dPag", 10, 10, 0, a.dPag,
                               "Data de pagamento do Documento de Arrecadação");
  return e;
}

// ---- dest -------------------------------------------------------------------------------------

TNoXml TNFeXmlWriter::Gerar_dest() {
  TDest& dest = nfe_.Dest;
  const double versao = nfe_.infNFe.Versao;
  const bool nfe55 = nfe_.Ide.modelo == 55;
  const int ocorrencia = nfe55 ? 1 : 0;

  if (nfe_.Ide.tpAmb == dfe::taHomologacao)
    dest.xNome = "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
  // Older layouts have no indicator: every recipient counts as a taxpayer.
  if (versao < 3.10) dest.indIEDest = dfe::inContribuinte;

  const auto nivel = AbrirNivel("dest");
  TNoXml e = CriarElemento("dest");
  const bool estrangeiro = !dest.idEstrangeiro.empty() || Estrangeiro(dest.EnderDest.cPais);
  if (versao < 3.00 || !estrangeiro)
    e->AppendLeaf(EscreverCampoCNPJCPF("E02", "E03", dest.CNPJCPF, ocorrencia, true));
  else
    AnexarCampo(*e, tcStr, "E03a", "idEstrangeiro", 0, 20, 1, dest.idEstrangeiro,
                                 "Documento de Identificação do Estrangeiro");
  AnexarCampo(*e, tcStr, "E04", "xNome", 2, 60, ocorrencia, dest.xNome, kDescNome);

  std::string ufEscrita;
  if (nfe55 || !rtl::Trim(dest.EnderDest.xLgr).empty()) e->AppendLeaf(Gerar_enderDest(ufEscrita));
  if (versao >= 3.10)
    AnexarCampo(*e, tcStr, "E16a", "indIEDest", 1, 1, 1,
                                 dfe::IndIEDestToStr(dest.indIEDest),
                                 "Indicador da IE do Destinatário");
  if (dest.indIEDest != dfe::inIsento && (!dest.IE.empty() || versao < 3.00)) {
    const std::string ie = IEParaEscrever(dest.IE);
    const bool nfceSemIE = nfe_.Ide.modelo == 65 && rtl::Trim(dest.IE).empty();
    if (!nfceSemIE) AnexarCampo(*e, tcStr, "E17", "IE", 0, 14, 1, ie, kDescIE);
    if (Opcoes().ValidarInscricoes && !ie.empty() && ie != "ISENTO" &&
        !dfe::IEValida(ie, ufEscrita))
      RegistrarAlerta("E17", "IE", kDescIE, kConteudoInvalidoWriterParticipantes);
  }
  AnexarCampo(*e, tcStr, "E18", "ISUF", 8, 9, 0, dest.ISUF, "Inscrição na SUFRAMA");
  if (Opcoes().ValidarInscricoes && !dest.ISUF.empty() && !dfe::ISUFValida(dest.ISUF))
    RegistrarAlerta("E18", "ISUF", "Inscrição na SUFRAMA", kConteudoInvalidoWriterParticipantes);
  AnexarCampo(*e, tcStr, "E18a", "IM", 1, 15, 0, dest.IM, "Inscrição Municipal");
  AnexarCampo(*e, tcStr, "E19", "email", 1, 60, 0, dest.Email, kDescEmail);
  return e;
}

TNoXml TNFeXmlWriter::Gerar_enderDest(std::string& UF) {
  const TEnderDest& end = nfe_.Dest.EnderDest;
  int cMun = end.cMun;
  std::string xMun = end.xMun;
  UF = end.UF;
  PrepararMunicipioUF(cMun, xMun, UF, end.cPais);

  const auto nivel = AbrirNivel("enderDest");
  TNoXml e = CriarElemento("enderDest");
  AnexarCampo(*e, tcStr, "E06", "xLgr", 2, 60, 1, end.xLgr, kDescLgr);
  AnexarCampo(*e, tcStr, "E07", "nro", 1, 60, 1,
                               dfe::AjustarNumeroEndereco(Opcoes().AjustarTagNro, end.nro),
                               kDescNro);
  AnexarCampo(*e, tcStr, "E08", "xCpl", 1, 60, 0, end.xCpl, kDescCpl);
  AnexarCampo(*e, tcStr, "E09", "xBairro", 1, 60, 1, end.xBairro, kDescBairro);
  AnexarCampo(*e, tcInt, "E10", "cMun", 1, 7, 1, cMun, kDescCMun);
  if (!dfe::CodigoMunicipioValido(cMun))
    RegistrarAlerta("E10", "cMun", kDescCMun, kConteudoInvalidoWriterParticipantes);
  AnexarCampo(*e, tcStr, "E11", "xMun", 2, 60, 1, xMun, kDescXMun);
  AnexarCampo(*e, tcStr, "E12", "UF", 2, 2, 1, UF, kDescUFWriterParticipantes);
  if (!dfe::UFValida(UF)) RegistrarAlerta("E12", "UF", kDescUFWriterParticipantes, kConteudoInvalidoWriterParticipantes);
  AnexarCampo(*e, tcInt, "E13", "CEP", 8, 8, 0, end.CEP, "CEP");
  AnexarCampo(*e, tcInt, "E14", "cPais", 2, 4, 0, end.cPais, kDescPais);
  if (PaisNaoListado(end.cPais)) RegistrarAlerta("E14", "cPais", kDescPais, kConteudoInvalidoWriterParticipantes);
  AnexarCampo(*e, tcStr, "E15", "xPais", 2, 60, 0, end.xPais, kDescXPais);
  AnexarCampo(*e, tcStr, "E16", "fone", 6, 14, 0, rtl::OnlyNumber(end.fone), kDescFone);
  return e;
}

// ---- retirada and entrega ---------------------------------------------------------------------

TNoXml TNFeXmlWriter::Gerar_retirada() {
  if (rtl::Trim(nfe_.Retirada.Ler().xLgr).empty()) return nullptr;
  return Gerar_local(nfe_.Retirada, "retirada", 'F');
}

TNoXml TNFeXmlWriter::Gerar_entrega() {
  if (rtl::Trim(nfe_.Entrega.Ler().xLgr).empty()) return nullptr;
  return Gerar_local(nfe_.Entrega, "entrega", 'G');
}

TNoXml TNFeXmlWriter::Gerar_local(const TLocalRetiradaEntrega& local, const char* nome,
                                  char letra) {
  // The IDs are those of retirada with its letter F replaced: G02, G02a, ... for entrega.
  auto id = [letra](const char* numero) { return std::string(1, letra) + numero; };
  int cMun = local.cMun;
  std::string xMun = local.xMun;
  std::string uf = local.UF;
  PrepararMunicipioUF(cMun, xMun, uf, local.cPais);

  const auto nivel = AbrirNivel(nome);
  TNoXml e = CriarElemento(nome);
  e->AppendLeaf(EscreverCampoCNPJCPF(id("02"), id("02a"), local.CNPJCPF, 1, false));
  AnexarCampo(*e, tcStr, id("02b"), "xNome", 2, 60, 0, local.xNome, kDescNome);
  AnexarCampo(*e, tcStr, id("03"), "xLgr", 2, 60, 1, local.xLgr, kDescLgr);
  AnexarCampo(*e, tcStr, id("04"), "nro", 1, 60, 1,
                               dfe::AjustarNumeroEndereco(Opcoes().AjustarTagNro, local.nro),
                               kDescNro);
  AnexarCampo(*e, tcStr, id("05"), "xCpl", 1, 60, 0, local.xCpl, kDescCpl);
  AnexarCampo(*e, tcStr, id("06"), "xBairro", 2, 60, 1, local.xBairro, kDescBairro);
  AnexarCampo(*e, tcInt, id("07"), "cMun", 1, 7, 1, cMun, kDescCMun);
  if (!dfe::CodigoMunicipioValido(cMun))
    RegistrarAlerta(id("07"), "cMun", kDescCMun, kConteudoInvalidoWriterParticipantes);
  AnexarCampo(*e, tcStr, id("08"), "xMun", 2, 60, 1, xMun, kDescXMun);
  AnexarCampo(*e, tcStr, id("09"), "UF", 2, 2, 1, uf, kDescUFWriterParticipantes);
  if (!dfe::UFValida(uf)) RegistrarAlerta(id("09"), "UF", kDescUFWriterParticipantes, kConteudoInvalidoWriterParticipantes);
  AnexarCampo(*e, tcInt, id("10"), "CEP", 8, 8, 0, local.CEP, "CEP");
  AnexarCampo(*e, tcInt, id("11"), "cPais", 1, 4, 0, local.cPais, kDescPais);
  if (PaisNaoListado(local.cPais)) RegistrarAlerta(id("11"), "cPais", kDescPais, kConteudoInvalidoWriterParticipantes);
  AnexarCampo(*e, tcStr, id("12"), "xPais", 2, 60, 0, local.xPais, kDescXPais);
  AnexarCampo(*e, tcStr, id("13"), "fone", 6, 14, 0, rtl::OnlyNumber(local.fone), kDescFone);
  AnexarCampo(*e, tcStr, id("14"), "email", 1, 60, 0, local.Email, kDescEmail);
  AnexarCampo(*e, tcStr, id("15"), "IE", 2, 14, 0, rtl::OnlyNumber(local.IE), kDescIE);
  return e;
}

// ---- autXML and agropecuario ------------------------------------------------------------------

TNosXml TNFeXmlWriter::Gerar_autXML() {
  TNosXml nos;
  nos.reserve(static_cast<size_t>(nfe_.autXML.Count()));
  for (const TautXMLCollectionItem& item : nfe_.autXML) {
    const auto nivel = AbrirNivel("autXML");
    TNoXml e = CriarElemento("autXML");
    e->AppendLeaf(EscreverCampoCNPJCPF("G51", "G52", item.CNPJCPF, 1, true));
    nos.push_back(std::move(e));
  }
  if (nfe_.autXML.Count() > kMaximoAutXML)
    RegistrarAlerta("G50", "autXML", "",
                    escrita::kMaximoOcorrencias + std::to_string(kMaximoAutXML));
  return nos;
}

TNoXml TNFeXmlWriter::Gerar_agropecuario() {
  const Tagropecuario& agro = nfe_.agropecuario;
  if (!agro.defensivo.Empty()) {
    const auto nivel = AbrirNivel("agropecuario");
    TNoXml e = CriarElemento("agropecuario");
    escrita::AnexarNos(*e, Gerar_defensivo());
    return e;
  }
  const TguiaTransito& guia = agro.guiaTransito;
  if (guia.tpGuia == tpgNenhum) return nullptr;
  const auto nivel = AbrirNivel("agropecuario");
  TNoXml e = CriarElemento("agropecuario");
  const auto nivelGuia = AbrirNivel("guiaTransito");
  dfe::TRUViXmlNode* g = e->AddChild("guiaTransito");
  AnexarCampo(*g, tcStr, "ZF06", "tpGuia", 0, 1, 1, TpGuiaToStr(guia.tpGuia));
  AnexarCampo(*g, tcStr, "ZF05", "UFGuia", 2, 2, 1, guia.UFGuia);
  AnexarCampo(*g, tcStr, "ZF07", "serieGuia", 1, 9, 0, guia.serieGuia);
  AnexarCampo(*g, tcStr, "ZF08", "nGuia", 1, 9, 1, guia.nGuia);
  return e;
}

TNosXml TNFeXmlWriter::Gerar_defensivo() {
  const TdefensivoCollection& lista = nfe_.agropecuario.Ler().defensivo;
  TNosXml nos;
  nos.reserve(static_cast<size_t>(lista.Count()));
  for (const TdefensivoCollectionItem& item : lista) {
    const auto nivel = AbrirNivel("defensivo");
    TNoXml e = CriarElemento("defensivo");
    AnexarCampo(*e, tcStr, "ZF03", "nReceituario", 1, 30, 1, item.nReceituario);
    AnexarCampo(*e, tcStr, "ZF03a", "CPFRespTec", 1, 11, 1, item.CPFRespTec);
    nos.push_back(std::move(e));
  }
  if (lista.Count() > kMaximoDefensivo)
    RegistrarAlerta("ZF02", "defensivo", "",
                    escrita::kMaximoOcorrencias + std::to_string(kMaximoDefensivo));
  return nos;
}

}  // namespace nfe
