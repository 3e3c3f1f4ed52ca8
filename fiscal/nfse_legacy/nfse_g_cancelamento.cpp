// The cancellation (a body that names the NFS-e and a wrapper chosen apart), the
// substitution and the sessions.
#include "fiscal/core/gerador.h"
#include "fiscal/core/xml_writer.h"
#include "fiscal/nfse_legacy/nfse_g.h"
#include "fiscal/nfse_legacy/nfse_g_internal.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

using detail::EscaparXml;
using detail::Em;

namespace {

constexpr const char* kNamespaceABRASF = "http://www.abrasf.org.br/nfse.xsd";

// A literal element of the wrapper, its value escaped.
std::string Elemento(const std::string& prefixo, const std::string& tag,
                     const std::string& valor) {
  return "<" + prefixo + tag + ">" + EscaparXml(valor) + "</" + prefixo + tag + ">";
}

}  // namespace

void TNFSeG::EscreverCorpoCancelamento() {
  const TnfseProvedor p = Provedor;
  const std::string& p4 = Prefixo4;
  if (p == proGINFES) {
    Grupo("Prestador", "");
    Campo("Cnpj", CNPJ(), 14, 14, true, p4);
    Campo("InscricaoMunicipal", IM, 1, 15, true, p4);
    FimGrupo("Prestador", "");
    Campo("NumeroNfse", NumeroNFSe, 1, 15, true, "");
  } else if (Em(p, {proIssDSF, proCTA, proSiat})) {
    AbrirCabecalhoDSF();
    Campo("CPFCNPJRemetente", CNPJ(), 11, 14, true, "");
    Campo("transacao", TextoTransacao(), 1, 5, true, "");
    Campo("Versao", VersaoXML, 1, 5, true, "");
    FimGrupo("Cabecalho", "");
    Texto("<Lote" + faIdentificador_ + ">" + Notas + "</Lote>");
  } else if (p == proEquiplano) {
    EscreverPrestadorEquiplano();
    Campo("nrNfse", NumeroNFSe, 1, 15, true, "");
    Campo("dsMotivoCancelamento", MotivoCanc, 1, 255, true, "");
  } else if (p == proIssCuritiba) {
    Grupo("InfPedidoCancelamento", "");
    Grupo("IdentificacaoNfse", "");
    Campo("Cnpj", CNPJ(), 14, 14, true, "");
    Campo("InscricaoMunicipal", IM, 1, 15, true, "");
    Campo("Numero", NumeroNFSe, 1, 15, true, "");
    FimGrupo("IdentificacaoNfse", "");
    FimGrupo("InfPedidoCancelamento", "");
  } else if (Em(p, {proAgili, proAgiliv2})) {
    const bool v1 = VersaoNFSe == ve100;
    Grupo("IdentificacaoNfse", p4);
    Campo("Numero", NumeroNFSe, 1, 15, true, p4);
    if (v1) Grupo("IdentificacaoPrestador", p4);
    if (v1) CampoSecreto("ChaveDigital", ChaveAcessoPrefeitura, 1, 32, true, p4);
    EscreverCpfCnpj(CNPJ(), true, false, p4);
    Campo("InscricaoMunicipal", IM, 1, 15, true, p4);
    if (v1) FimGrupo("IdentificacaoPrestador", p4);
    FimGrupo("IdentificacaoNfse", p4);
    Campo("CodigoCancelamento", CodigoCanc, 1, 1, true, p4);
    if (v1) {
      Campo("JustificativaCancelamento", MotivoCanc, 1, 255, true, p4);
      Campo("Versao", "1.00", 4, 4, true, p4);
    }
  } else if (p == proEL) {
    Campo("identificacaoPrestador", CNPJ(), 11, 14, true, "");
    Campo("numeroNfse", NumeroNFSe, 1, 15, true, "");
  } else if (p == proEgoverneISS) {
    CampoSecreto("ChaveAutenticacao", ChaveAcessoPrefeitura, 1, 36, true, "rgm:");
    Campo("Homologacao", TextoTransacao(), 4, 5, true, "rgm:");
    Campo("NumeroNota", NumeroNFSe, 1, 15, true, "rgm:");
  } else if (Em(p, {proInfisc, proInfiscv11})) {
    Campo("CNPJ", CNPJ(), 14, 14, true, "");
    Texto(Notas);
  } else if (p == proNFSeBrasil) {
    Texto(EscaparXml(NumeroRps));
  } else if (p == proCONAM) {
    dfe::TGeradorOpcoes& o = Gerador().Opcoes();
    const char decimal = o.DecimalChar;
    o.DecimalChar = '.';
    Grupo("Sdt_cancelanfe xmlns=\"NFe\"", "");
    Grupo("Login", "");
    Campo("CodigoUsuario", UserWeb, 1, 36, true, "");
    CampoSecreto("CodigoContribuinte", SenhaWeb, 1, 36, true, "");
    FimGrupo("Login", "");
    Grupo("Nota", "");
    Campo("SerieNota", SerieNFSe, 1, 36, true, "");
    Campo("NumeroNota", NumeroNFSe, 1, 36, true, "");
    Campo("SerieRPS", SerieRps, 1, 36, true, "");
    Campo("NumeroRps", NumeroRps, 1, 36, true, "");
    Campo("ValorNota", rtl::FloatToStr(ValorNota.ToExtended(), rtl::TFormatSettings::Invariant()),
          1, 36, true, "");
    Campo("MotivoCancelamento", MotivoCanc, 1, 36, true, "");
    Campo("PodeCancelarGuia", "S", 1, 1, true, "");
    FimGrupo("Nota", "");
    FimGrupo("Sdt_cancelanfe", "");
    o.DecimalChar = decimal;
  } else if (p == proGoverna) {
    Grupo("LoteCancelamento", p4);
    Campo("CodCadBic", IM, 1, 15, true, Prefixo3);
    Campo("VrsArq", CodMunicipio == 3104007 ? "4" : "1", 1, 1, true, Prefixo3);
    CampoSecreto("ChvAcs", ChaveAcessoPrefeitura, 30, 30, true, Prefixo3);
    Texto(Notas);
    FimGrupo("LoteCancelamento", p4);
  } else if (Em(p, {proSP, proNotaBlu})) {
    AbrirCabecalhoSP();
    Campo("transacao", TextoTransacao(), 1, 5, false, "");
    FimGrupo("Cabecalho", "");
    Grupo("Detalhe xmlns=\"\"", "");
    Grupo("ChaveNFe", "");
    Campo("InscricaoPrestador", IM, 1, 11, true, "");
    Campo("NumeroNFe", NumeroNFSe, 1, 12, true, "");
    FimGrupo("ChaveNFe", "");
    Campo("AssinaturaCancelamento", AssinaturaCan, 1, 2000, true, "");
    FimGrupo("Detalhe", "");
  } else if (p == proSMARAPD) {
    Grupo("nfd", "");
    Literal("inscricaomunicipalemissor", IM);
    Literal("numeronf", NumeroNFSe);
    Literal("motivocancelamento", MotivoCanc);
    Literal("datacancelamento", rtl::FormatDateTime("dd/mm/yyyy", rtl::Date()));
    FimGrupo("nfd", "");
  } else if (p == proIPM) {
    Grupo("CancelarNfseEnvio", "");
    Grupo("Pedido", "");
    Grupo("InfPedidoCancelamento", "");
    Grupo("IdentificacaoNfse", "");
    Campo("Numero", NumeroNFSe, 1, 15, true, "");
    Grupo("CpfCnpj", "");
    Campo("Cnpj", CNPJ(), 1, 15, true, "");
    FimGrupo("CpfCnpj", "");
    Campo("CodigoMunicipio", std::to_string(CodMunicipio), 1, 7, true, "");
    FimGrupo("IdentificacaoNfse", "");
    Campo("CodigoCancelamento", CodigoCanc, 1, 1, true, "");
    FimGrupo("InfPedidoCancelamento", "");
    FimGrupo("Pedido", "");
    FimGrupo("CancelarNfseEnvio", "");
  } else if (p == proGiap) {
    Grupo("cancelaNota", "");
    Literal("numeroNota", NumeroNFSe);
    Literal("codigoMotivo", CodigoCanc);
    FimGrupo("cancelaNota", "");
  } else if (p == proAssessorPublico) {
    EscreverPedidoAssessor("2", "<NFSE><IDENTIFICACAO><INSCRICAO>" + EscaparXml(IM) +
                                    "</INSCRICAO><LOTE>" + EscaparXml(NumeroLote) +
                                    "</LOTE><SEQUENCIA>" + EscaparXml(NumeroNFSe) +
                                    "</SEQUENCIA></IDENTIFICACAO></NFSE>");
  } else if (p == proSigIss) {
    Texto(Notas);
  } else if (p == proWebFisco) {
    const std::string tipo = "xsi:type=\"xsd:string\"";
    Campo("usuario", UserWeb, 1, 6, true, "", dfe::tcInt, tipo);
    CampoSecreto("pass", SenhaWeb, 1, 6, true, "", dfe::tcInt, tipo);
    Campo("prf", CNPJPrefeitura(), 1, 18, true, "", dfe::tcStr, tipo);
    Campo("usr", CNPJ(), 1, 18, true, "", dfe::tcStr, tipo);
    Campo("ctr", NumeroNFSe, 1, 8, true, "", dfe::tcStr, tipo);
    Campo("tipo", CodigoCanc, 1, 8, true, "", dfe::tcStr, tipo);
    Campo("obs", MotivoCanc, 1, 100, true, "", dfe::tcStr, tipo);
  } else if (p == proGeisWeb) {
    Campo("CnpjCpf", CNPJ(), 1, 15, true, "");
    Grupo("Cancela", "");
    Campo("CnpjCpfPrestador", CNPJ(), 1, 15, true, "");
    Campo("NumeroNfse", NumeroNFSe, 1, 15, true, "");
    FimGrupo("Cancela", "");
  } else if (p == proAdm) {
    Grupo("IdentificacaoNfse", "");
    Campo("Numero", NumeroNFSe, 1, 15, true, "");
    EscreverCpfCnpj(CNPJ(), true, false, "");
    Campo("InscricaoMunicipal", IM, 1, 15, true, "");
    EscreverCredenciaisAdm("");
    FimGrupo("IdentificacaoNfse", "");
  } else {
    Grupo("IdentificacaoNfse", p4);
    if (p == proCenti) Campo("Id", IdCanc, 1, 36, true, p4);
    Campo("Numero", NumeroNFSe, 1, 15, true, p4);
    EscreverCpfCnpj(CNPJ(), GrupoCpfCnpj(pro4R, proActcon), false, p4);
    if (!(IM.empty() && Em(p, {proBetha, proBethav2})))
      Campo("InscricaoMunicipal", IM, 1, 15, true, p4);
    if (p != proSigep) Campo("CodigoMunicipio", CodMunicipio, 1, 7, true, p4, dfe::tcInt);
    if (Em(p, {proSigep, proCenti}))
      Campo("CodigoVerificacao", CodVerificacaoRPS, 1, 9, true, p4);
    FimGrupo("IdentificacaoNfse", p4);
    if (p == proElotech) Campo("ChaveAcesso", ChaveAcesso, 44, 44, true, p4);
    if (p == proSigep)
      Campo("CodigoCancelamento", CodigoCanc, 2, 2, true, p4);
    else
      Campo("CodigoCancelamento", CodigoCanc, 1, 1, true, p4);
    if (p == proISSNet) {
      Campo("MotivoCancelamentoNfse", MotivoCanc, 1, 255, false, p4);
    } else if (Em(p, {proPublica, ProTecnos, proFriburgo, proModernizacaoPublica})) {
      Campo("MotivoCancelamento", MotivoCanc, 1, 255, true, p4);
    } else if (p == proSigep) {
      Campo("DescricaoCancelamento", MotivoCanc, 15, 200, false, p4);
    }
  }
}

void TNFSeG::EnvolverCancelamento(std::string& cabeca, std::string& cauda) {
  const TnfseProvedor p = Provedor;
  const std::string& p3 = Prefixo3;
  const std::string& p4 = Prefixo4;
  const std::string caudaPadrao = "</" + p4 + "InfPedidoCancelamento></" + p3 + "Pedido>";
  const std::string cabecaPadrao =
      "<" + p3 + "Pedido><" + p4 + "InfPedidoCancelamento" + faIdentificadorCanc_ + ">";
  cabeca.clear();
  cauda.clear();
  if (Em(p, {proGINFES, proIssDSF, proEquiplano, proEL, proEgoverneISS, proInfisc, proCONAM,
             proGoverna, proSP, proInfiscv11, proCTA, proNotaBlu, proSMARAPD, proIPM, proGiap,
             proAssessorPublico, proSigIss, proWebFisco, proSiat, proGeisWeb}))
    return;
  if (Em(p, {proWebISSv2, proRecife, proSimplISS, proRJ})) {
    cabeca = "<" + p3 + "Pedido" + NameSpaceDad + "><" + p4 + "InfPedidoCancelamento" +
             faIdentificadorCanc_ + ">";
    cauda = caudaPadrao;
  } else if (Em(p, {proFiorilli, ProTecnos, proDeISS})) {
    cabeca = "<" + p3 + "Pedido><" + p4 + "InfPedidoCancelamento " + faIdentificadorCanc_ +
             " xmlns=\"" + kNamespaceABRASF + "\">";
    cauda = caudaPadrao;
  } else if (p == proIssCuritiba) {
    cabeca = "<" + p3 + "Pedido>";
    cauda = "</" + p3 + "Pedido>";
  } else if (Em(p, {proAgili, proAgiliv2})) {
    cabeca = "<" + p3 + "PedidoCancelamento>";
    cauda = "</" + p3 + "PedidoCancelamento>";
  } else if (p == proSpeedGov) {
    cabeca = "<Pedido><" + p4 + "InfPedidoCancelamento" + faIdentificadorCanc_ + ">";
    cauda = "</" + p4 + "InfPedidoCancelamento></Pedido>";
  } else if (p == proAdm) {
    cabeca = "<Pedido><InfPedidoCancelamento" + faIdentificadorCanc_ + ">";
    cauda = "</InfPedidoCancelamento></Pedido>";
  } else if (p == proSigep) {
    cabeca = "<" + p4 + "credenciais>" + Elemento(p4, "usuario", UserWeb) +
             Elemento(p4, "senha", SenhaWeb) + Elemento(p4, "chavePrivada", ChaveAcessoPrefeitura) +
             "</" + p4 + "credenciais>" + cabecaPadrao;
    cauda = caudaPadrao;
  } else if (p == proElotech) {
    cabeca = "<" + p4 + "IdentificacaoRequerente><" + p4 + "CpfCnpj>" + Elemento(p4, "Cnpj", CNPJ()) +
             "</" + p4 + "CpfCnpj>" + Elemento(p4, "InscricaoMunicipal", IM) +
             Elemento(p4, "Senha", SenhaWeb) + Elemento(p4, "Homologa", TextoTransacao()) + "</" +
             p4 + "IdentificacaoRequerente><" + p3 + "Pedido><" + p4 + "InfPedidoCancelamento>";
    cauda = caudaPadrao;
  } else {
    cabeca = cabecaPadrao;
    cauda = caudaPadrao;
  }
}

std::string TNFSeG::Gera_DadosMsgCancelarNFSe() {
  Iniciar();
  if (Em(Provedor, {proNenhum, proABRASFv1, proABRASFv2, proSiam})) return "";
  EscreverCorpoCancelamento();
  std::string cabeca, cauda;
  EnvolverCancelamento(cabeca, cauda);
  const std::string corpo = Resultado();
  return cabeca + corpo + cauda;
}

std::string TNFSeG::Gera_DadosMsgSubstituirNFSe() {
  if (Provedor == proNenhum) {
    Iniciar();
    return "";
  }
  return Gera_DadosMsgCancelarNFSe();
}

std::string TNFSeG::Gera_DadosMsgAbrirSessao() {
  Iniciar();
  if (Provedor != proEL) return "";
  Grupo("autenticarContribuinte", Prefixo3);
  Campo("identificacaoPrestador", CNPJ(), 14, 14, true, Prefixo4);
  CampoSecreto("senha", SenhaWeb, 1, 14, true, Prefixo4);
  FimGrupo("autenticarContribuinte", Prefixo3);
  return Resultado();
}

std::string TNFSeG::Gera_DadosMsgFecharSessao() {
  Iniciar();
  if (Provedor != proEL) return "";
  Grupo("finalizarSessao", Prefixo3);
  Campo("hashIdentificador", HashIdent, 1, 40, true, Prefixo4);
  FimGrupo("finalizarSessao", Prefixo3);
  return Resultado();
}

}  // namespace nfse_legacy
