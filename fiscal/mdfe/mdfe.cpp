#include "fiscal/mdfe/mdfe.h"

#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/mdfe/manifestos.h"
#include "fiscal/mdfe/mdfe_configuracoes.h"
#include "fiscal/mdfe/mdfe_exception.h"
#include "fiscal/mdfe/model/mdfe.h"
#include "fiscal/mdfe/recursos_mdfe.h"
#include "platform/brasil/ufs.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace mdfe {

namespace {

constexpr const char* kModelo = "MDFe";

std::string VersaoTexto(double versao) {
  static const rtl::TFormatSettings kPonto = rtl::TFormatSettings::Invariant();
  return rtl::FormatFloat("0.00", versao, kPonto);
}

// The trimmed text between the first `inicio` and the next `fim`; "" when either is missing.
std::string Entre(const std::string& xml, const std::string& inicio, const std::string& fim) {
  const std::size_t p = xml.find(inicio);
  if (p == std::string::npos) return "";
  const std::size_t q = xml.find(fim, p + inicio.size());
  if (q == std::string::npos) return "";
  return rtl::Trim(xml.substr(p + inicio.size(), q - p - inicio.size()));
}

}  // namespace

std::string TRUViMDFe::PastaSchemas() const {
  const std::string pasta = Configuracoes().Arquivos().PathSchemas();
  return pasta.empty() ? pasta : rtl::IncludeTrailingPathDelimiter(pasta);
}

TRUViMDFe::TRUViMDFe()
    : dfe::TRUViDFe([](dfe::TRUViDFe& owner) -> std::unique_ptr<dfe::TConfiguracoes> {
        RegistrarRecursosMDFe();
        RegistrarConversoesMDFe();
        return std::make_unique<TConfiguracoesMDFe>(&owner);
      }) {
  SSL().SetNameSpaceURI(kNamespaceMDFe);
  manifestos_ = std::make_unique<TManifestos>(this);
}

TRUViMDFe::~TRUViMDFe() {
  SetDAMDFE(nullptr);
  manifestos_.reset();
}

TConfiguracoesMDFe& TRUViMDFe::Configuracoes() {
  return static_cast<TConfiguracoesMDFe&>(dfe::TRUViDFe::Configuracoes());
}

const TConfiguracoesMDFe& TRUViMDFe::Configuracoes() const {
  return static_cast<const TConfiguracoesMDFe&>(dfe::TRUViDFe::Configuracoes());
}

void TRUViMDFe::SetStatus(TStatusRUViMDFe novo) {
  if (novo == status_) return;
  status_ = novo;
  if (OnStatusChange()) OnStatusChange()();
}

void TRUViMDFe::SetDAMDFE(TRUViMDFeDAMDFeClass* valor) {
  if (valor == damdfe_) return;
  TRUViMDFeDAMDFeClass* antigo = damdfe_;
  damdfe_ = valor;
  if (antigo != nullptr) {
    RemoveFreeNotification(*antigo);
    if (antigo->RUViMDFe() == this) antigo->SetRUViMDFe(nullptr);
  }
  if (valor != nullptr) {
    FreeNotification(*valor);
    valor->SetRUViMDFe(this);
  }
}

void TRUViMDFe::Notification(const dfe::TDFeComponenteVinculado* removido) {
  dfe::TRUViDFe::Notification(removido);
  // The DAMDFE's own destructor has run: only its address may be compared.
  if (damdfe_ != nullptr && removido == static_cast<const dfe::TDFeComponenteVinculado*>(damdfe_))
    damdfe_ = nullptr;
}

std::string TRUViMDFe::GetNomeModeloDFe() const { return kModelo; }
std::string TRUViMDFe::GetNameSpaceURI() const { return kNamespaceMDFe; }

std::string TRUViMDFe::NomeServicoToNomeSchema(const std::string& nomeServico) const {
  // The address keys ("URL-QRCode", "URL-ConsultaMDFe") have no schema: their lookup must not
  // depend on the schemas folder.
  if (rtl::StartsStr("URL-", nomeServico)) return "";
  bool ok = false;
  return SchemaMDFeToStr(LayOutMDFeToSchema(ServicoToLayOutMDFe(ok, nomeServico)));
}

bool TRUViMDFe::cStatConfirmado(int v) { return v == 100 || v == 150; }
bool TRUViMDFe::cStatProcessado(int v) {
  return v == 100 || v == 110 || v == 150 || v == 301 || v == 302;
}
bool TRUViMDFe::cStatCancelado(int v) { return v == 101 || v == 151 || v == 155; }

std::string TRUViMDFe::LerVersaoDeParams(TLayOutMDFe layOut) {
  const dfe::TWebServicesConf& ws = Configuracoes().WebServices();
  const double versao = dfe::TRUViDFe::LerVersaoDeParams(
      kModelo, ws.UF(), ws.Ambiente(), LayOutMDFeToServico(layOut),
      VersaoMDFeToDbl(Configuracoes().Geral().VersaoDF()));
  return VersaoTexto(versao);
}

void TRUViMDFe::LerServicoDeParams(TLayOutMDFe layOut, double& versao, std::string& url) {
  const dfe::TWebServicesConf& ws = Configuracoes().WebServices();
  versao = VersaoMDFeToDbl(Configuracoes().Geral().VersaoDF());
  url.clear();
  dfe::TRUViDFe::LerServicoDeParams(kModelo, ws.UF(), ws.Ambiente(), LayOutMDFeToServico(layOut),
                                    versao, url);
}

std::string TRUViMDFe::GetURLConsulta(int cUF, dfe::TRUViTipoAmbiente tipoAmbiente) {
  return LerURLDeParams(kModelo, brasil::UFDoCodigo(cUF), tipoAmbiente, "URL-ConsultaMDFe", 0);
}

std::string TRUViMDFe::GetURLQRCode(const TMDFe& mdfe) {
  std::string url = LerURLDeParams(kModelo, brasil::UFDoCodigo(mdfe.Ide.cUF), mdfe.Ide.tpAmb,
                                   "URL-QRCode", 0);
  if (url.find('?') == std::string::npos) url += "?";
  const std::string chave = dfe::ChaveSemPrefixo(mdfe.infMDFe.Id);
  std::string parametros = "chMDFe=" + chave + "&tpAmb=" + dfe::TipoAmbienteToStr(mdfe.Ide.tpAmb);
  if (mdfe.Ide.tpEmis == dfe::teContingencia) {
    SSL().CarregarCertificadoSeNecessario();
    // The key's characters are single bytes (digits), signed as they stand.
    parametros += "&sign=" + SSL().CalcHash(chave, dfe::dgstSHA1, dfe::outBase64, true);
  }
  return url + parametros;
}

TSchemaMDFe TRUViMDFe::IdentificaSchema(const std::string& xml) {
  if (xml.find("<infMDFe") != std::string::npos || xml.find("<infEvento") == std::string::npos)
    return schMDFe;
  bool ok = false;
  switch (StrToTpEventoMDFe(ok, Entre(xml, "<tpEvento>", "</tpEvento>"))) {
    case dfe::teCancelamento: return schevCancMDFe;
    case dfe::teEncerramento: return schevEncMDFe;
    default: return schevIncCondutorMDFe;
  }
}

TSchemaMDFe TRUViMDFe::IdentificaSchemaModal(const std::string& xml) {
  const std::size_t p = xml.find("<infModal");
  if (p == std::string::npos) return schErro;
  const std::size_t q = xml.find("</infModal>", p);
  if (q == std::string::npos) return schErro;
  const std::string modal = xml.substr(p, q - p);
  if (modal.find("<rodo>") != std::string::npos) return schmdfeModalRodoviario;
  if (modal.find("<aereo>") != std::string::npos) return schmdfeModalAereo;
  if (modal.find("<aquav>") != std::string::npos) return schmdfeModalAquaviario;
  if (modal.find("<ferrov>") != std::string::npos) return schmdfeModalFerroviario;
  return schErro;
}

std::string TRUViMDFe::GerarNomeArqSchema(TLayOutMDFe layOut, double versao) {
  const std::string nome = NomeServicoToNomeSchema(LayOutMDFeToServico(layOut));
  if (nome.empty() || LayOutMDFeToSchema(layOut) == schErro) return "";
  std::string arquivo;
  LocalizarSchema(nome, versao, arquivo);
  return arquivo;
}

std::string TRUViMDFe::GerarNomeArqSchemaModal(const std::string& xml, double versao) const {
  if (versao == 0) return "";
  return PastaSchemas() + SchemaMDFeToStr(IdentificaSchemaModal(xml)) + "_v" + VersaoTexto(versao) + ".xsd";
}

std::string TRUViMDFe::GerarNomeArqSchemaEvento(TSchemaMDFe schemaEvento, double versao) const {
  if (versao == 0) return "";
  return PastaSchemas() + SchemaMDFeToStr(schemaEvento) + "_v" + VersaoTexto(versao) + ".xsd";
}

}  // namespace mdfe
