// The builder's frame, its shared writers and the two NFS-e queries.
#include "fiscal/nfse_legacy/nfse_g.h"

#include "fiscal/core/gerador.h"
#include "fiscal/core/xml_writer.h"
#include "fiscal/nfse_legacy/codigos_municipio_siafi.h"
#include "fiscal/nfse_legacy/nfse_g_internal.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

using detail::Em;

namespace detail {

std::string EscaparXml(const std::string& valor) {
  std::string s;
  s.reserve(valor.size());
  for (const char c : valor) {
    switch (c) {
      case '&': s += "&amp;"; break;
      case '<': s += "&lt;"; break;
      case '>': s += "&gt;"; break;
      case '"': s += "&quot;"; break;
      case '\'': s += "&#39;"; break;
      default: s += c;
    }
  }
  return s;
}

std::string DataTexto(const char* formato, double data) {
  return data == 0 ? std::string() : rtl::FormatDateTime(formato, data);
}

}  // namespace detail

namespace {

std::string Atributo(const std::string& nome, const std::string& valor) {
  return " " + nome + "=\"" + valor + "\"";
}

}  // namespace

TNFSeG::TNFSeG() : gerador_(std::make_unique<dfe::TGerador>()) {}
TNFSeG::~TNFSeG() = default;

void TNFSeG::SetCNPJ(const std::string& valor) { cnpj_ = rtl::OnlyNumber(valor); }
void TNFSeG::SetCNPJTomador(const std::string& valor) { cnpjTomador_ = rtl::OnlyNumber(valor); }
void TNFSeG::SetCNPJInter(const std::string& valor) { cnpjInter_ = rtl::OnlyNumber(valor); }
void TNFSeG::SetCNPJPrefeitura(const std::string& valor) {
  cnpjPrefeitura_ = rtl::OnlyNumber(valor);
}

// --- Frame --------------------------------------------------------------------------------

void TNFSeG::Iniciar() {
  const TnfseProvedor p = Provedor;

  faVersao_.clear();
  if (!VersaoDados.empty())
    faVersao_ = Atributo(Em(p, {proSP, proNotaBlu}) ? "Versao" : "versao", VersaoDados);
  if (p == profintelISS && CodMunicipio != 3136702) faVersao_.clear();
  if (Em(p, {proTiplan, proISSNet, proWebISS, proGINFES, proAbaco, proBetha, proGovBR,
             proRecife, proThema, proRJ, proFISSLex, proGoiania, proIssCuritiba, proNatal,
             proSpeedGov, proPronim, proSalvador, proDBSeller, proLexsom, proTinus, proSJP,
             proAgiliv2, proMetropolisWeb, progeNFe, proSiapSistemas}))
    faVersao_.clear();

  faNameSpace_ = Em(p, {proSimplISS, proEL, proSimplISSv2}) ? " " + NameSpaceDad : "";

  if (Em(p, {proWebISS, proWebISSv2})) {
    idLote_ = "Lote" + cnpj_ + IM + NumeroLote;
  } else if (Em(p, {proIssDSF, proActcon, proSalvador, proTinus, proBethav2, proSIAPNet,
                    proBelford, proGiss, proRLZ, proSimplISSv2, proSiat, proSmarAPDv1})) {
    idLote_ = "lote" + NumeroLote;
  } else if (p == proAbaco) {
    idLote_ = CodMunicipio == 1302603 ? "L" + NumeroLote : NumeroLote;
  } else if (p == proSaatri) {
    idLote_ = "Lote_" + NumeroLote + "_" + cnpj_;
  } else if (p == ProTecnos) {
    int64_t lote = 0;
    if (!rtl::TryStrToInt64(NumeroLote, lote)) lote = 1;
    idLote_ = "1" + rtl::FormatDateTime("yyyy", rtl::Now()) + cnpj_ + rtl::IntToStrZero(lote, 16);
  } else if (p == proEL) {
    const std::string s = std::string(15, '0') + rtl::OnlyNumber(NumeroRps) + SerieRps;
    idLote_ = s.substr(s.size() - 15);
  } else if (p == proSiam) {
    const rtl::TFormatSettings& fs = rtl::DefaultFormatSettings();
    std::string data = rtl::FormatDateTime(fs.ShortDateFormat, rtl::Now());
    std::string hora = rtl::FormatDateTime(fs.ShortTimeFormat, rtl::Now());
    for (std::string* t : {&data, &hora}) {
      *t = rtl::StringReplace(*t, "/", "", rtl::rfReplaceAll);
      *t = rtl::StringReplace(*t, ":", "", rtl::rfReplaceAll);
    }
    idLote_ = "Lote_" + NumeroLote + "_" + data + "_" + hora;
  } else {
    idLote_ = NumeroLote;
  }

  faIdentificador_ = Identificador.empty() ||
                             Em(p, {proGovBR, proPronim, proElotech, proSiapSistemas})
                         ? ""
                         : Atributo(Identificador, idLote_);
  faIdentificadorCanc_ = Identificador.empty() ? "" : Atributo(Identificador, IdCanc);
  if (Em(p, {proBetha, proBethav2})) Prefixo3.clear();

  gerador_->SetArquivoFormatoXML("");
}

std::string TNFSeG::Resultado() {
  possuiAlertas_ = gerador_->ListaDeAlertas().Count() > 0;
  return gerador_->ArquivoFormatoXML();
}

void TNFSeG::Grupo(const std::string& tag, const std::string& prefixo) {
  gerador_->SetPrefixo(prefixo);
  gerador_->wGrupo(tag);
}

void TNFSeG::FimGrupo(const std::string& tag, const std::string& prefixo) {
  gerador_->SetPrefixo(prefixo);
  gerador_->wGrupo("/" + tag);
}

void TNFSeG::Campo(const std::string& tag, const dfe::TValorCampo& valor, int min, int max,
                   bool obrigatorio, const std::string& prefixo, dfe::TRUViTipoCampo tipo,
                   const std::string& atributo) {
  gerador_->SetPrefixo(prefixo);
  gerador_->wCampo(tipo, "", tag, min, max, obrigatorio ? 1 : 0, valor, tag, true, atributo);
}

void TNFSeG::CampoSecreto(const std::string& tag, const std::string& valor, int min, int max,
                          bool obrigatorio, const std::string& prefixo, dfe::TRUViTipoCampo tipo,
                          const std::string& atributo) {
  rtl::TStringList& alertas = gerador_->ListaDeAlertas();
  const int antes = alertas.Count();
  Campo(tag, valor, min, max, obrigatorio, prefixo, tipo, atributo);
  const std::string limpo = rtl::Trim(valor);
  if (limpo.empty()) return;
  for (int i = antes; i < alertas.Count(); ++i)
    alertas.Set(i, rtl::StringReplace(alertas[i], limpo, "***", rtl::rfReplaceAll));
}

void TNFSeG::Texto(const std::string& texto) { gerador_->wTexto(texto); }

void TNFSeG::Literal(const std::string& tag, const std::string& valor) {
  Texto("<" + tag + ">" + detail::EscaparXml(valor) + "</" + tag + ">");
}

// --- Shared writers -----------------------------------------------------------------------

bool TNFSeG::GrupoCpfCnpj(TnfseProvedor a, TnfseProvedor b, TnfseProvedor c) const {
  return VersaoNFSe != ve100 || Provedor == a || Provedor == b ||
         (c != proNenhum && Provedor == c);
}

void TNFSeG::EscreverCpfCnpj(const std::string& valor, bool comGrupo, bool grupoCnpj,
                             const std::string& prefixo) {
  if (!comGrupo) {
    Campo("Cnpj", valor, 14, 14, true, prefixo);
    return;
  }
  const std::string grupo = grupoCnpj ? "Cnpj" : "CpfCnpj";
  Grupo(grupo, prefixo);
  if (valor.size() > 11) {
    std::string cnpj = valor;
    if (Provedor == proAdm && cnpj.size() == 14)
      cnpj = cnpj.substr(0, 2) + "." + cnpj.substr(2, 3) + "." + cnpj.substr(5, 3) + "/" +
             cnpj.substr(8, 4) + "-" + cnpj.substr(12, 2);
    Campo("Cnpj", cnpj, 14, 18, true, prefixo);
  } else {
    Campo("Cpf", valor, 11, 11, true, prefixo);
  }
  FimGrupo(grupo, prefixo);
}

void TNFSeG::EscreverCredenciaisAdm(const std::string& prefixo) {
  CampoSecreto("Key", Key, 6, 80, true, prefixo);
  CampoSecreto("Auth", Auth, 6, 50, true, prefixo);
  Campo("RequestId", RequestId, 6, 50, true, prefixo);
}

void TNFSeG::EscreverCredenciaisSigep() {
  Grupo("credenciais", Prefixo4);
  Campo("usuario", UserWeb, 1, 15, true, Prefixo4);
  CampoSecreto("senha", SenhaWeb, 1, 5, true, Prefixo4);
  CampoSecreto("chavePrivada", ChaveAcessoPrefeitura, 1, 1, true, Prefixo4);
  FimGrupo("credenciais", Prefixo4);
}

void TNFSeG::EscreverCNPJCPFRemetente() {
  Grupo("CPFCNPJRemetente", "");
  gerador_->SetPrefixo("");
  gerador_->wCampoCNPJCPF("", "", cnpj_, true, true);
  FimGrupo("CPFCNPJRemetente", "");
}

void TNFSeG::AbrirCabecalhoDSF() {
  Grupo("Cabecalho", "");
  if (Provedor == proCTA) CampoSecreto("TokenEnvio", ChaveAcessoPrefeitura, 32, 32, true, "");
  Campo("CodCidade", CodCidade(), 4, 4, true, "");
}

void TNFSeG::AbrirCabecalhoSP() {
  Grupo("Cabecalho" + faVersao_ + " xmlns=\"\"", "");
  EscreverCNPJCPFRemetente();
}

void TNFSeG::EscreverPrestadorIPM() {
  Grupo("Prestador", "");
  Grupo("CpfCnpj", "");
  Campo("Cnpj", cnpj_, 11, 14, true, "");
  FimGrupo("CpfCnpj", "");
  Campo("InscricaoMunicipal", IM, 1, 11, true, "");
  FimGrupo("Prestador", "");
}

void TNFSeG::EscreverPrestadorEquiplano() {
  Grupo("prestador", "");
  Campo("nrInscricaoMunicipal", IM, 1, 15, true, "");
  Campo("cnpj", cnpj_, 14, 14, true, "");
  Campo("idEntidade", CodigoEntidadeEquiplano(), 1, 3, true, "");
  FimGrupo("prestador", "");
}

void TNFSeG::EscreverLoginCONAM() {
  Grupo("Login", "");
  Literal("CodigoUsuario", UserWeb);
  Literal("CodigoContribuinte", SenhaWeb);
  FimGrupo("Login", "");
}

void TNFSeG::EscreverPedidoAssessor(const std::string& operacao, const std::string& interno) {
  Grupo("Nfse.Execute xmlns=\"nfse\"", "");
  Campo("Operacao", operacao, 1, 1, true, "");
  Campo("Usuario", UserWeb, 1, 1, true, "");
  CampoSecreto("Senha", SenhaWeb, 1, 1, true, "");
  Campo("Webxml", interno, 1, 1, true, "");
  FimGrupo("Nfse.Execute", "");
}

std::string TNFSeG::CodigoEntidadeEquiplano() const {
  switch (CodMunicipio) {
    case 4102307: return "23";
    case 4104451: return "51";
    case 4104501: return "50";
    case 4104659: return "141";
    case 4107207: return "68";
    case 4107736: return "140";
    case 4108403: return "35";
    case 4109807: return "332";
    case 4113304: return "53";
    case 4119608: return "104";
    case 4120606: return "28";
    case 4122008: return "19";
    case 4123501: return "54";
    case 4125209: return "163";
    case 4126306: return "61";
    case 4127106: return "260";
    case 4127700: return "136";
    default: return "";
  }
}

std::string TNFSeG::CodCidade() const { return CodIBGEToCodSIAFI(CodMunicipio); }

void TNFSeG::EscreverPrestador(bool omitirIMBethav2, bool comExtras) {
  const TnfseProvedor p = Provedor;
  Grupo("Prestador" + faNameSpace_, Prefixo3);
  EscreverCpfCnpj(cnpj_, GrupoCpfCnpj(proISSNet, proActcon), false, Prefixo4);
  if (comExtras && p == ProTecnos) Campo("RazaoSocial", RazaoSocial, 1, 115, true, Prefixo4);
  const bool omitir = IM.empty() && (p == proBetha || (omitirIMBethav2 && p == proBethav2));
  if (!omitir) Campo("InscricaoMunicipal", IM, 1, 15, true, Prefixo4);
  if (comExtras && p == proISSDigital) {
    CampoSecreto("Senha", SenhaWeb, 6, 10, true, Prefixo4);
    CampoSecreto("FraseSecreta", FraseSecreta, 6, 20, true, Prefixo4);
  }
  if (comExtras && p == proAdm) EscreverCredenciaisAdm(Prefixo4);
  FimGrupo("Prestador", Prefixo3);
}

void TNFSeG::EscreverProtocolo(const std::string& prefixo) {
  Campo("Protocolo", Protocolo, 1, 50, true, prefixo, dfe::tcStr, faNameSpace_);
}

// --- Query of an NFS-e by its RPS ------------------------------------------------------------

std::string TNFSeG::Gera_DadosMsgConsNFSeRPS() {
  Iniciar();
  const TnfseProvedor p = Provedor;
  if (Em(p, {proNenhum, proABRASFv1, proABRASFv2, proSiam, proInfisc, proInfiscv11,
             proNFSeBrasil}))
    return "";

  if (Em(p, {proIssDSF, proCTA, proSiat})) {
    AbrirCabecalhoDSF();
    Campo("CPFCNPJRemetente", cnpj_, 11, 14, true, "");
    Campo("transacao", TextoTransacao(), 1, 14, true, "");
    Campo("Versao", VersaoXML, 1, 5, true, "");
    FimGrupo("Cabecalho", "");
    Texto("<Lote" + faIdentificador_ + ">" + Notas + "</Lote>");
  } else if (p == proEquiplano) {
    Grupo("rps", "");
    Campo("nrRps", NumeroRps, 1, 15, true, "");
    Campo("nrEmissorRps", "1", 1, 1, true, "");
    FimGrupo("rps", "");
    EscreverPrestadorEquiplano();
  } else if (Em(p, {proAgili, proAgiliv2})) {
    const bool v1 = VersaoNFSe == ve100;
    if (v1) Campo("UnidadeGestora", cnpjPrefeitura_, 14, 14, true, "");
    Grupo("IdentificacaoRps" + faNameSpace_, Prefixo3);
    Campo("Numero", NumeroRps, 1, 15, true, Prefixo4);
    Campo("Serie", SerieRps, 1, 5, true, Prefixo4);
    bool ok = false;
    std::string tipo;
    switch (StrToTipoRPS(ok, TipoRps)) {
      case trRPS: tipo = "-2"; break;
      case trNFConjugada: tipo = "-4"; break;
      case trCupom: tipo = "-5"; break;
      case trNone: break;
    }
    Campo("Tipo", tipo, 1, 1, true, Prefixo4);
    FimGrupo("IdentificacaoRps", Prefixo3);
    Grupo("IdentificacaoPrestador", Prefixo3);
    CampoSecreto("ChaveDigital", ChaveAcessoPrefeitura, 1, 32, true, Prefixo3);
    EscreverCpfCnpj(cnpj_, true, false, Prefixo4);
    Campo("InscricaoMunicipal", IM, 1, 15, true, Prefixo4);
    FimGrupo("IdentificacaoPrestador", Prefixo3);
    if (v1) Campo("Versao", "1.00", 4, 4, true, Prefixo3);
  } else if (p == proEL) {
    Campo("identificacaoPrestador", cnpj_, 11, 14, true, "");
    Campo("identificacaoRps", NumeroRps, 1, 15, true, "");
  } else if (p == proGoverna) {
    Grupo("ConsultaRps", Prefixo4);
    Campo("CodCadBic", IM, 1, 10, true, Prefixo3);
    if (CodMunicipio == 3104007)
      Campo("VrsArq", "4", 1, 1, true, Prefixo3);
    else
      Campo("VrsArq", "1", 1, 10, true, Prefixo3);
    CampoSecreto("ChvAcs", ChaveAcessoPrefeitura, 1, 30, true, Prefixo3);
    Grupo("InfConsultaRPS", Prefixo4);
    Campo("NumRPS", NumeroRps, 1, 10, true, Prefixo3);
    Campo("CodVer", CodVerificacaoRPS, 1, 10, true, Prefixo3);
    FimGrupo("InfConsultaRPS", Prefixo4);
    FimGrupo("ConsultaRps", Prefixo4);
  } else if (Em(p, {proSP, proNotaBlu})) {
    AbrirCabecalhoSP();
    FimGrupo("Cabecalho", "");
    Grupo("Detalhe xmlns=\"\"", "");
    Grupo("ChaveRPS", "");
    Campo("InscricaoPrestador", IM, 1, 11, true, "");
    Campo("SerieRPS", SerieRps, 1, 2, true, "");
    Campo("NumeroRPS", NumeroRps, 1, 12, true, "");
    FimGrupo("ChaveRPS", "");
    FimGrupo("Detalhe", "");
  } else if (p == proIPM) {
    Grupo("ConsultarLoteRpsEnvio", "");
    EscreverPrestadorIPM();
    Campo("Protocolo", Protocolo, 1, 50, true, "");
    FimGrupo("ConsultarLoteRpsEnvio", "");
  } else if (p == proGiap) {
    Grupo("consulta", "");
    Campo("inscricaoMunicipal", IM, 1, 11, true, "");
    Campo("codigoVerificacao", CodVerificacaoRPS, 1, 2, true, "");
    FimGrupo("consulta", "");
  } else if (p == proSigIss) {
    Texto(Notas);
  } else if (p == proElotech) {
    Grupo("IdentificacaoRps", "");
    Campo("Numero", NumeroRps, 1, 15, true, "");
    Campo("Serie", SerieRps, 1, 5, true, "");
    Campo("Tipo", TipoRps, 1, 1, true, "");
    FimGrupo("IdentificacaoRps", "");
    Grupo("IdentificacaoRequerente", "");
    EscreverCpfCnpj(cnpj_, true, false, "");
    Campo("InscricaoMunicipal", IM, 1, 15, true, "");
    CampoSecreto("Senha", SenhaWeb, 6, 10, true, "");
    Campo("Homologa", TextoTransacao(), 1, 1, true, "");
    FimGrupo("IdentificacaoRequerente", "");
  } else {
    if (p == proSigep) EscreverCredenciaisSigep();
    Grupo("IdentificacaoRps" + faNameSpace_, Prefixo3);
    Campo("Numero", NumeroRps, 1, 15, true, Prefixo4);
    if (p != proMegaSoft) {
      Campo("Serie", SerieRps, 1, 5, true, Prefixo4);
      Campo("Tipo", TipoRps, 1, 1, true, Prefixo4);
    }
    FimGrupo("IdentificacaoRps", Prefixo3);
    Grupo("Prestador" + faNameSpace_, Prefixo3);
    EscreverCpfCnpj(cnpj_, GrupoCpfCnpj(proISSNet, pro4R, proActcon), false, Prefixo4);
    if (p == ProTecnos) Campo("RazaoSocial", RazaoSocial, 1, 115, true, Prefixo4);
    if (!(IM.empty() && Em(p, {proBetha, proBethav2})))
      Campo("InscricaoMunicipal", IM, 1, 15, true, Prefixo4);
    if (p == proAsten) CampoSecreto("Token", ChaveAcessoPrefeitura, 1, 30, true, Prefixo4);
    if (p == proISSDigital) {
      CampoSecreto("Senha", SenhaWeb, 6, 10, true, Prefixo4);
      CampoSecreto("FraseSecreta", FraseSecreta, 6, 20, true, Prefixo4);
    }
    if (p == proAdm) EscreverCredenciaisAdm(Prefixo4);
    FimGrupo("Prestador", Prefixo3);
  }
  return Resultado();
}

// --- NFS-e query ----------------------------------------------------------------------------

std::string TNFSeG::Gera_DadosMsgConsNFSe() {
  Iniciar();
  const TnfseProvedor p = Provedor;
  if (Em(p, {proNenhum, proABRASFv1, proABRASFv2, proSiam})) return "";

  if (Em(p, {proIssDSF, proCTA, proSiat})) {
    AbrirCabecalhoDSF();
    Campo("CPFCNPJRemetente", cnpj_, 11, 14, true, "");
    Campo("InscricaoMunicipalPrestador", IM, 1, 15, true, "");
    Campo("dtInicio", DataInicial, 10, 10, true, "", dfe::tcDat);
    Campo("dtFim", DataFinal, 10, 10, true, "", dfe::tcDat);
    if (Em(p, {proIssDSF, proSiat})) Campo("NotaInicial", NumeroNFSe, 1, 15, false, "");
    if (p == proSiat) Campo("NumeroLote", NumeroLote, 1, 12, true, "");
    Campo("Versao", VersaoXML, 1, 5, true, "");
    FimGrupo("Cabecalho", "");
  } else if (p == proEquiplano) {
    EscreverPrestadorEquiplano();
    if (!NumeroNFSe.empty()) {
      Campo("nrNfse", NumeroNFSe, 1, 14, true, "");
    } else {
      Grupo("periodoEmissao", "");
      Campo("dtInicial", DataInicial, 10, 10, true, "", dfe::tcDat);
      Campo("dtFinal", DataFinal, 10, 10, true, "", dfe::tcDat);
      FimGrupo("periodoEmissao", "");
    }
  } else if (Em(p, {proAgili, proAgiliv2})) {
    const bool v1 = VersaoNFSe == ve100;
    if (v1) Campo("UnidadeGestora", cnpjPrefeitura_, 14, 14, true, "");
    Grupo("IdentificacaoPrestador", "");
    CampoSecreto("ChaveDigital", ChaveAcessoPrefeitura, 1, 32, true, "");
    EscreverCpfCnpj(cnpj_, true, false, "");
    Campo("InscricaoMunicipal", IM, 1, 15, true, "");
    FimGrupo("IdentificacaoPrestador", "");
    Campo("NumeroNfseInicial", NumeroNFSe, 1, 15, true, "");
    Campo("NumeroNfseFinal", NumeroNFSe, 1, 15, true, "");
    if (v1) Campo("Versao", "1.00", 4, 4, true, "");
  } else if (p == proEL) {
    Campo("identificacaoPrestador", cnpj_, 11, 14, true, "");
    Campo("numeroNfse", NumeroNFSe, 1, 15, true, "");
    Campo("dataInicial", DataInicial, 10, 10, true, "", dfe::tcDat);
    Campo("dataFinal", DataFinal, 10, 10, true, "", dfe::tcDat);
    Campo("identificacaoTomador", cnpjTomador_, 11, 14, true, "");
    Campo("identificacaoItermediarioServico", cnpjInter_, 11, 14, true, "");
  } else if (Em(p, {proInfisc, proInfiscv11})) {
    Campo("CNPJ", cnpj_, 14, 14, true, "");
    Campo("notaInicial", NumeroNFSe, 1, 15, true, "");
    Campo("notaFinal", NumeroNFSe, 1, 15, true, "");
    Campo("emissaoInicial", DataInicial, 10, 10, false, "", dfe::tcDat);
    Campo("emissaoFinal", DataFinal, 10, 10, false, "", dfe::tcDat);
    Campo("serieNotaFiscal", SerieNFSe, 1, 15, false, "");
  } else if (p == proGoverna) {
    // The caller passes the registration, access key and verification code through these.
    Campo("CodCadBic", IMTomador, 1, 15, true, Prefixo3);
    CampoSecreto("ChvAcs", SerieNFSe, 1, 15, true, Prefixo3);
    Campo("NumNot", NumeroNFSe, 1, 15, true, Prefixo3);
    Campo("CodVer", NomeInter, 1, 15, true, Prefixo3);
  } else if (Em(p, {proSP, proNotaBlu})) {
    AbrirCabecalhoSP();
    FimGrupo("Cabecalho", "");
    Grupo("Detalhe xmlns=\"\"", "");
    Grupo("ChaveNFe", "");
    Campo("InscricaoPrestador", IM, 1, 11, true, "");
    Campo("Numero", NumeroNFSe, 1, 12, true, "");
    FimGrupo("ChaveNFe", "");
    FimGrupo("Detalhe", "");
  } else if (p == proIPM) {
    Grupo("ConsultarNfseServicoPrestadoEnvio", "");
    EscreverPrestadorIPM();
    Grupo("PeriodoCompetencia", "");
    Campo("DataInicial", rtl::FormatDateTime("yyyy-mm-dd", DataInicial), 1, 11, true, "");
    Campo("DataFinal", rtl::FormatDateTime("yyyy-mm-dd", DataFinal), 1, 11, true, "");
    FimGrupo("PeriodoCompetencia", "");
    Grupo("Tomador", "");
    Grupo("CpfCnpj", "");
    Campo("Cnpj", cnpjTomador_, 11, 14, true, "");
    FimGrupo("CpfCnpj", "");
    FimGrupo("Tomador", "");
    Campo("Pagina", Pagina, 1, 6, true, "", dfe::tcInt);
    FimGrupo("ConsultarNfseServicoPrestadoEnvio", "");
  } else if (p == proSigIss) {
    Grupo("ConsultarNotaPrestador", Prefixo4);
    Grupo("DadosPrestador", Prefixo4);
    Campo("ccm", UserWeb, 1, 15, false, Prefixo4);
    Campo("cnpj", cnpj_, 11, 14, true, Prefixo4);
    CampoSecreto("senha", SenhaWeb, 1, 10, true, Prefixo4);
    FimGrupo("DadosPrestador", Prefixo4);
    Campo("nota", rtl::OnlyNumber(NumeroNFSe), 1, 10, true, Prefixo4);
    FimGrupo("ConsultarNotaPrestador", Prefixo4);
  } else if (p == proWebFisco) {
    const std::string tipo = "xsi:type=\"xsd:string\"";
    Campo("usuario", UserWeb, 1, 6, true, "", dfe::tcInt, tipo);
    CampoSecreto("pass", SenhaWeb, 1, 6, true, "", dfe::tcInt, tipo);
    Campo("prf", cnpjPrefeitura_, 1, 18, true, "", dfe::tcStr, tipo);
    Campo("usr", cnpj_, 1, 18, true, "", dfe::tcStr, tipo);
    Campo("ctr", NumeroNFSe, 1, 8, true, "", dfe::tcStr, tipo);
    Campo("tipo", CodigoCanc, 1, 8, true, "", dfe::tcStr, tipo);
  } else if (p == proGeisWeb) {
    Campo("CnpjCpf", cnpj_, 1, 15, true, "");
    Grupo("Consulta", "");
    Campo("CnpjCpfPrestador", cnpj_, 1, 15, true, "");
    Campo("NumeroNfse", NumeroNFSe, 1, 15, true, "");
    Campo("DtInicial", DataInicial, 1, 10, true, "", dfe::tcDat);
    Campo("DtFinal", DataFinal, 1, 10, true, "", dfe::tcDat);
    Campo("NumeroInicial", NumeroNFSe, 1, 15, true, "");
    Campo("NumeroFinal", NumeroNFSe, 1, 15, true, "");
    Campo("Pagina", Pagina, 1, 6, true, "", dfe::tcInt);
    FimGrupo("Consulta", "");
  } else {
    if (p == proSigep) EscreverCredenciaisSigep();
    Grupo("Prestador" + faNameSpace_, Prefixo3);
    EscreverCpfCnpj(cnpj_, GrupoCpfCnpj(proISSNet, proActcon), false, Prefixo4);
    if (!(IM.empty() && p == proBetha)) Campo("InscricaoMunicipal", IM, 1, 15, true, Prefixo4);
    if (p == proISSDigital) {
      CampoSecreto("Senha", SenhaWeb, 6, 10, true, Prefixo4);
      CampoSecreto("FraseSecreta", FraseSecreta, 6, 20, true, Prefixo4);
    }
    FimGrupo("Prestador", Prefixo3);
    if (!NumeroNFSe.empty()) {
      if (Em(p, {proWebISSv2, proPublica, proPVH, ProTecnos, proSisPMJP, proSystemPro, proRLZ})) {
        Grupo("Faixa", Prefixo3);
        Campo("NumeroNfseInicial", NumeroNFSe, 1, 15, true, Prefixo3);
        Campo("NumeroNfseFinal", NumeroNFSe, 1, 15, true, Prefixo3);
        FimGrupo("Faixa", Prefixo3);
      } else {
        Campo("NumeroNfse", NumeroNFSe, 1, 15, true, Prefixo3, dfe::tcStr, faNameSpace_);
      }
    }
    if (DataInicial != 0 && DataFinal != 0 && !Em(p, {proWebISSv2, proPVH})) {
      Grupo("PeriodoEmissao" + faNameSpace_, Prefixo3);
      Campo("DataInicial", DataInicial, 10, 10, true, Prefixo3, dfe::tcDat);
      Campo("DataFinal", DataFinal, 10, 10, true, Prefixo3, dfe::tcDat);
      FimGrupo("PeriodoEmissao", Prefixo3);
    }
    if (!cnpjTomador_.empty() || !IMTomador.empty()) {
      Grupo("Tomador" + faNameSpace_, Prefixo3);
      EscreverCpfCnpj(cnpjTomador_, true, false, Prefixo4);
      Campo("InscricaoMunicipal", IMTomador, 1, 15, true, Prefixo4);
      FimGrupo("Tomador", Prefixo3);
    }
    if (!NomeInter.empty() && !cnpjInter_.empty()) {
      Grupo("IntermediarioServico" + faNameSpace_, Prefixo3);
      Campo("RazaoSocial", NomeInter, 1, 115, true, Prefixo4);
      EscreverCpfCnpj(cnpjInter_, GrupoCpfCnpj(proISSNet, proActcon), false, Prefixo4);
      Campo("InscricaoMunicipal", IMInter, 1, 15, true, Prefixo4);
      FimGrupo("IntermediarioServico", Prefixo3);
    }
    if (Em(p, {proWebISSv2, profintelISS, proDigifred, proFiorilli, proPVH, ProTecnos,
               proSisPMJP, proSystemPro, proPronimv2, proRLZ}))
      Campo("Pagina", Pagina, 1, 6, true, Prefixo3, dfe::tcInt);
  }
  return Resultado();
}

}  // namespace nfse_legacy
