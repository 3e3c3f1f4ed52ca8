#include "fiscal/nfse_legacy/nfse.h"

#include "fiscal/core/dfe_ssl.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/nfse_configuracoes.h"
#include "fiscal/nfse_legacy/nfse_notas_fiscais.h"
#include "fiscal/nfse_legacy/recursos_nfse.h"
#include "fiscal/nfse_legacy/ws/nfse_web_services.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

namespace {

std::string TrocarNfse(const std::string& s, const std::string& de, const std::string& para) {
  return rtl::StringReplace(s, de, para, rtl::rfReplaceAll);
}

}  // namespace

TRUViNFSe::TRUViNFSe()
    : dfe::TRUViDFe([](dfe::TRUViDFe& owner) -> std::unique_ptr<dfe::TConfiguracoes> {
        RegistrarRecursosNFSe();
        return std::make_unique<TConfiguracoesNFSe>(&owner);
      }) {
  notasFiscais_ = std::make_unique<TNotasFiscais>(this);
  webServices_ = std::make_unique<TWebServices>(*this);
}

TRUViNFSe::~TRUViNFSe() {
  // Free the notes first: a linked form may still look at them while it lets go.
  webServices_.reset();
  notasFiscais_.reset();
  if (danfse_ != nullptr) SetDANFSE(nullptr);
}

TConfiguracoesNFSe& TRUViNFSe::Configuracoes() {
  return static_cast<TConfiguracoesNFSe&>(dfe::TRUViDFe::Configuracoes());
}
const TConfiguracoesNFSe& TRUViNFSe::Configuracoes() const {
  return static_cast<const TConfiguracoesNFSe&>(dfe::TRUViDFe::Configuracoes());
}

void TRUViNFSe::SetStatus(TStatusRUViNFSe novo) {
  if (novo == status_) return;
  status_ = novo;
  if (OnStatusChange()) OnStatusChange()();
}

void TRUViNFSe::SetDANFSE(TRUViNFSeDANFSeClass* valor) {
  if (valor == danfse_) return;
  TRUViNFSeDANFSeClass* antigo = danfse_;
  // Unlinked while the old form lets go: a form that clears its component's DANFSE on the
  // way out then finds nothing to clear, and never takes the new form's link with it.
  danfse_ = nullptr;
  if (antigo != nullptr) {
    RemoveFreeNotification(*antigo);
    if (antigo->RUViNFSe() == this) antigo->SetRUViNFSe(nullptr);
  }
  danfse_ = valor;
  if (valor != nullptr) {
    FreeNotification(*valor);
    valor->SetRUViNFSe(this);
  }
}

void TRUViNFSe::Notification(const dfe::TDFeComponenteVinculado* removido) {
  dfe::TRUViDFe::Notification(removido);
  // The form's own destructor has run: only its address may be compared.
  if (danfse_ != nullptr && removido == static_cast<const dfe::TDFeComponenteVinculado*>(danfse_))
    danfse_ = nullptr;
}

std::string TRUViNFSe::GetNumID(const TNFSe* nfse) const {
  if (nfse == nullptr)
    throw ERUViNFSeException("Não foi informado o objeto TNFSe para gerar a chave!");
  const std::string numero =
      !nfse->Numero.empty() ? nfse->Numero : nfse->IdentificacaoRps.Numero;
  if (!Configuracoes().Arquivos().NomeLongoNFSe()) return numero + nfse->IdentificacaoRps.Serie;
  const std::string& cnpj = !nfse->PrestadorServico.IdentificacaoPrestador.Cnpj.empty()
                                ? nfse->PrestadorServico.IdentificacaoPrestador.Cnpj
                                : nfse->Prestador.Cnpj;
  return MontarChaveNFSe(Configuracoes().WebServices().UFCodigo(), rtl::OnlyNumber(cnpj), 56,
                         rtl::StrToInt64Def(rtl::Trim(numero), 0), nfse->DataEmissao);
}

std::string TRUViNFSe::TrocarLink(const std::string& numero, const std::string& codVerificacao,
                                  const std::string& chaveAcesso) const {
  const TGeralConfNFSe& g = Configuracoes().Geral();
  const bool homologacao = Configuracoes().WebServices().Ambiente() == dfe::taHomologacao;
  std::string link = homologacao ? g.ConfigGeral().HomLinkNFSe : g.ConfigGeral().ProLinkNFSe;
  link = TrocarNfse(link, "%CodVerif%", codVerificacao);
  link = TrocarNfse(link, "%NumeroNFSe%", numero);
  link = TrocarNfse(link, "%NomeMunicipio%", homologacao ? g.xNomeURL_H() : g.xNomeURL_P());
  link = TrocarNfse(link, "%InscMunic%", g.Emitente().InscMun);
  link = TrocarNfse(link, "%ChaveAcesso%", chaveAcesso);
  link = TrocarNfse(link, "%Cnpj%", g.Emitente().CNPJ);
  return TrocarNfse(link, "%LinkURL%", homologacao ? g.xLinkURL_H() : g.xLinkURL_P());
}

std::string TRUViNFSe::LinkNFSe(int numeroNFSe, const std::string& codVerificacao,
                                const std::string& chaveAcesso) const {
  return TrocarLink(std::to_string(numeroNFSe), codVerificacao, chaveAcesso);
}

std::string TRUViNFSe::LinkNFSe(double numeroNFSe, const std::string& codVerificacao,
                                const std::string& chaveAcesso) const {
  return TrocarLink(rtl::FloatToStr(numeroNFSe), codVerificacao, chaveAcesso);
}

std::string TRUViNFSe::LinkNFSe(const std::string& numeroNFSe, const std::string& codVerificacao,
                                const std::string& chaveAcesso) const {
  return TrocarLink(numeroNFSe, codVerificacao, chaveAcesso);
}

void TRUViNFSe::LerServicoDeParams(TLayOutNFSe layOutServico, double& /*versao*/,
                                   std::string& url) const {
  const TConfigURL& u = Configuracoes().Geral().ConfigURL();
  const bool h = Configuracoes().WebServices().Ambiente() == dfe::taHomologacao;
  switch (layOutServico) {
    case LayNfseRecepcaoLote: url = h ? u.HomRecepcaoLoteRPS : u.ProRecepcaoLoteRPS; break;
    case LayNfseConsultaLote: url = h ? u.HomConsultaLoteRPS : u.ProConsultaLoteRPS; break;
    case LayNfseConsultaNfseRps: url = h ? u.HomConsultaNFSeRPS : u.ProConsultaNFSeRPS; break;
    case LayNfseConsultaSitLoteRps:
      url = h ? u.HomConsultaSitLoteRPS : u.ProConsultaSitLoteRPS;
      break;
    case LayNfseConsultaNfse: url = h ? u.HomConsultaNFSe : u.ProConsultaNFSe; break;
    case LayNfseCancelaNfse: url = h ? u.HomCancelaNFSe : u.ProCancelaNFSe; break;
    case LayNfseGerar: url = h ? u.HomGerarNFSe : u.ProGerarNFSe; break;
    case LayNfseRecepcaoLoteSincrono: url = h ? u.HomRecepcaoSincrono : u.ProRecepcaoSincrono; break;
    case LayNfseSubstituiNfse: url = h ? u.HomSubstituiNFSe : u.ProSubstituiNFSe; break;
    case LayNfseAbrirSessao: url = h ? u.HomAbrirSessao : u.ProAbrirSessao; break;
    case LayNfseFecharSessao: url = h ? u.HomFecharSessao : u.ProFecharSessao; break;
    case LayNfseConsultaURL: url = h ? u.HomConsultaURL : u.ProConsultaURL; break;
  }
}

std::string TRUViNFSe::LerVersaoDeParams(TLayOutNFSe layOutServico) {
  const dfe::TWebServicesConf& ws = Configuracoes().WebServices();
  const double versao = dfe::TRUViDFe::LerVersaoDeParams(
      GetNomeModeloDFe(), ws.UF(), ws.Ambiente(), LayOutNFSeToServico(layOutServico), 1.00);
  return rtl::FormatFloat("0.00", versao, rtl::TFormatSettings::Invariant());
}

std::string TRUViNFSe::GerarIntegridade(const std::string& xml) {
  std::string texto;
  texto.reserve(xml.size());
  for (const char c : xml) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 33 && b <= 126) texto += c;
  }
  texto += Configuracoes().Geral().Emitente().WebChaveAcesso;
  return rtl::LowerCase(
      SSL().CalcHash(rtl::Utf8ToCp1252(texto), dfe::dgstSHA512, dfe::outHexa, false));
}

TSchemaNFSe TRUViNFSe::IdentificaSchema(const std::string& xml) {
  if (xml.find("<infNFSe") != std::string::npos) return schNFSe;
  if (xml.find("<infCanc") != std::string::npos) return schCancNFSe;
  return schNFSe;
}

std::string TRUViNFSe::GerarNomeArqSchema(TLayOutNFSe layOut, double versaoServico) {
  const std::string nome = NomeServicoToNomeSchema(LayOutNFSeToServico(layOut));
  if (nome.empty()) return "";
  double versao = versaoServico;
  std::string arquivo;
  LocalizarSchema(nome, versao, arquivo);
  return arquivo;
}

bool TRUViNFSe::cStatConfirmada(int valor) { return valor == 100 || valor == 150; }

bool TRUViNFSe::cStatProcessado(int valor) {
  return valor == 100 || valor == 110 || valor == 150 || valor == 301 || valor == 302;
}

std::string TRUViNFSe::NomeServicoToNomeSchema(const std::string& nomeServico) const {
  bool ok = false;
  const TLayOutNFSe layout = ServicoToLayOutNFSe(ok, nomeServico);
  return ok ? SchemaNFSeToStr(LayOutNFSeToSchema(layout)) : std::string();
}

void TRUViNFSe::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                            const rtl::TStringList* sMensagem, const rtl::TStringList* sCC,
                            const rtl::TStringList* anexos, rtl::TStream* streamNFSe,
                            const std::string& nomeArq, const rtl::TStringList* sReplyTo,
                            const rtl::TStringList* sBCC) {
  SetStatus(stNFSeEmail);
  try {
    dfe::TRUViDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, anexos, streamNFSe, nomeArq,
                               sReplyTo, sBCC);
  } catch (...) {
    SetStatus(stNFSeIdle);
    throw;
  }
  SetStatus(stNFSeIdle);
}

}  // namespace nfse_legacy
