#include "fiscal/nfse/nfsex_parametros.h"

#include <iterator>
#include <string_view>

#include "platform/rtl/ini_files.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

struct TChaveServico {
  std::string_view servico;  // key without its "Pro"/"Hom"
  std::string TWebserviceInfo::*campo;
};

// The services' keys in the order they are read; Recepcionar first, the default of the rest.
constexpr TChaveServico kServicos[] = {
    {"Recepcionar", &TWebserviceInfo::Recepcionar},
    {"ConsultarSituacao", &TWebserviceInfo::ConsultarSituacao},
    {"ConsultarLote", &TWebserviceInfo::ConsultarLote},
    {"ConsultarNFSeRps", &TWebserviceInfo::ConsultarNFSeRps},
    {"ConsultarNFSe", &TWebserviceInfo::ConsultarNFSe},
    {"ConsultarLinkNFSe", &TWebserviceInfo::ConsultarLinkNFSe},
    {"CancelarNFSe", &TWebserviceInfo::CancelarNFSe},
    {"GerarNFSe", &TWebserviceInfo::GerarNFSe},
    {"RecepcionarSincrono", &TWebserviceInfo::RecepcionarSincrono},
    {"SubstituirNFSe", &TWebserviceInfo::SubstituirNFSe},
    {"AbrirSessao", &TWebserviceInfo::AbrirSessao},
    {"FecharSessao", &TWebserviceInfo::FecharSessao},
    {"GerarToken", &TWebserviceInfo::GerarToken},
    {"EnviarEvento", &TWebserviceInfo::EnviarEvento},
    {"ConsultarEvento", &TWebserviceInfo::ConsultarEvento},
    {"ConsultarDFe", &TWebserviceInfo::ConsultarDFe},
    {"ConsultarParam", &TWebserviceInfo::ConsultarParam},
    {"ObterDANFSE", &TWebserviceInfo::ObterDANFSE},
    {"ConsultarNFSePorChave", &TWebserviceInfo::ConsultarNFSePorChave},
    {"ConsultarNFSePorFaixa", &TWebserviceInfo::ConsultarNFSePorFaixa},
    {"ConsultarNFSeServicoPrestado", &TWebserviceInfo::ConsultarNFSeServicoPrestado},
    {"ConsultarNFSeServicoTomado", &TWebserviceInfo::ConsultarNFSeServicoTomado},
    {"TesteEnvio", &TWebserviceInfo::TesteEnvio},
    {"ConsultarSeqRps", &TWebserviceInfo::ConsultarSeqRps},
};

// The national services in TServicoAPIPadraoNacional order, with their fields (and keys).
constexpr TChaveServico kServicosNacionaisParametros[] = {
    {"ConsultarNFSeRps", &TWebserviceInfo::ConsultarNFSeRps},
    {"ConsultarNFSePorChave", &TWebserviceInfo::ConsultarNFSePorChave},
    {"EnviarEvento", &TWebserviceInfo::EnviarEvento},
    {"ConsultarEvento", &TWebserviceInfo::ConsultarEvento},
    {"ConsultarDFe", &TWebserviceInfo::ConsultarDFe},
    {"ConsultarParam", &TWebserviceInfo::ConsultarParam},
    {"ObterDANFSE", &TWebserviceInfo::ObterDANFSE},
};
static_assert(std::size(kServicosNacionaisParametros) == static_cast<std::size_t>(sapnObterDANFSE) + 1);

void LerUrls(const rtl::TMemIniFile& ini, const std::string& sessao, const std::string& prefixo,
             TWebserviceInfo& info) {
  const std::string recepcionar = ini.ReadString(sessao, prefixo + "Recepcionar", "");
  for (const TChaveServico& s : kServicos)
    info.*s.campo = ini.ReadString(sessao, prefixo + std::string(s.servico), recepcionar);
}

void LerUrlNacional(const rtl::TMemIniFile& ini, const std::string& servico,
                    const std::string& prefixo, TWebserviceInfo& info) {
  const TChaveServico& s = kServicosNacionaisParametros[StrToServicoAPIPadraoNacional(servico)];
  info.*s.campo = ini.ReadString("PadraoNacional", prefixo + std::string(s.servico), "");
}

}  // namespace

// ---- TRUViNFSeXConfigParams --------------------------------------------------------------

void TRUViNFSeXConfigParams::SetAsString(const std::string& valor) {
  const std::string texto = rtl::Trim(valor);
  if (texto == asString_) return;
  asString_ = texto;
  const std::string entradas = rtl::StringReplace(texto, ":", "=", rtl::rfReplaceAll);
  for (const std::string& entrada : rtl::SplitString(entradas, "|"))
    if (!entrada.empty()) parametros_.Add(entrada);
}

bool TRUViNFSeXConfigParams::TemParametro(const std::string& aParam) const {
  return parametros_.IndexOfName(rtl::Trim(aParam)) >= 0;
}

std::string TRUViNFSeXConfigParams::ValorParametro(const std::string& aParam) const {
  return parametros_.Values(aParam);
}

bool TRUViNFSeXConfigParams::ParamTemValor(const std::string& aParam,
                                           const std::string& aValor) const {
  return rtl::Pos(rtl::AnsiLowerCase(aValor), rtl::AnsiLowerCase(ValorParametro(aParam))) > 0;
}

// ---- Loaders -----------------------------------------------------------------------------

void TConfigGeral::LoadParams(const rtl::TMemIniFile& ini, const std::string& sessao) {
  Params.SetAsString(ini.ReadString(sessao, "Params", ""));
}

void TConfigWebServices::LoadUrlProducao(const rtl::TMemIniFile& ini, const std::string& sessao) {
  LerUrls(ini, sessao, "Pro", Producao);
}

void TConfigWebServices::LoadUrlHomologacao(const rtl::TMemIniFile& ini,
                                            const std::string& sessao) {
  LerUrls(ini, sessao, "Hom", Homologacao);
}

void TConfigWebServices::LoadLinkUrlProducao(const rtl::TMemIniFile& ini,
                                             const std::string& sessao) {
  Producao.LinkURL = ini.ReadString(sessao, "ProLinkURL", "");
}

void TConfigWebServices::LoadLinkUrlHomologacao(const rtl::TMemIniFile& ini,
                                                const std::string& sessao) {
  Homologacao.LinkURL = ini.ReadString(sessao, "HomLinkURL", "");
}

void TConfigWebServices::LoadNameSpaceProducao(const rtl::TMemIniFile& ini,
                                               const std::string& sessao) {
  Producao.NameSpace = ini.ReadString(sessao, "ProNameSpace", "");
}

void TConfigWebServices::LoadNameSpaceHomologacao(const rtl::TMemIniFile& ini,
                                                  const std::string& sessao) {
  Homologacao.NameSpace = ini.ReadString(sessao, "HomNameSpace", "");
}

void TConfigWebServices::LoadXMLNameSpaceProducao(const rtl::TMemIniFile& ini,
                                                  const std::string& sessao) {
  Producao.XMLNameSpace = ini.ReadString(sessao, "ProXMLNameSpace", "");
}

void TConfigWebServices::LoadXMLNameSpaceHomologacao(const rtl::TMemIniFile& ini,
                                                     const std::string& sessao) {
  Homologacao.XMLNameSpace = ini.ReadString(sessao, "HomXMLNameSpace", "");
}

void TConfigWebServices::LoadSoapActionProducao(const rtl::TMemIniFile& ini,
                                                const std::string& sessao) {
  Producao.SoapAction = ini.ReadString(sessao, "ProSoapAction", "");
}

void TConfigWebServices::LoadSoapActionHomologacao(const rtl::TMemIniFile& ini,
                                                   const std::string& sessao) {
  Homologacao.SoapAction = ini.ReadString(sessao, "HomSoapAction", "");
}

void TConfigWebServices::LoadUrlProducaoAPIPadraoNacional(const rtl::TMemIniFile& ini,
                                                          const std::string& servico) {
  LerUrlNacional(ini, servico, "Pro", Producao);
}

void TConfigWebServices::LoadUrlHomologacaoAPIPadraoNacional(const rtl::TMemIniFile& ini,
                                                             const std::string& servico) {
  LerUrlNacional(ini, servico, "Hom", Homologacao);
}

}  // namespace nfse
