#include "fiscal/mdfe/mdfe.h"

#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/mdfe/eventos/evento_mdfe.h"
#include "fiscal/mdfe/manifestos.h"
#include "fiscal/mdfe/mdfe_configuracoes.h"
#include "fiscal/mdfe/mdfe_exception.h"
#include "fiscal/mdfe/model/mdfe.h"
#include "fiscal/mdfe/recursos_mdfe.h"
#include "fiscal/mdfe/ws/mdfe_web_services.h"
#include "platform/brasil/ufs.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"

namespace mdfe {

namespace {

constexpr const char* kModelo = "MDFe";

std::string VersaoTextoMdfe(double versao) {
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
  eventoMDFe_ = std::make_unique<TEventoMDFe>();
  webServices_ = std::make_unique<TWebServices>(*this);
}

TRUViMDFe::~TRUViMDFe() {
  SetDAMDFE(nullptr);
  webServices_.reset();
  eventoMDFe_.reset();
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
  return VersaoTextoMdfe(versao);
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
  return PastaSchemas() + SchemaMDFeToStr(IdentificaSchemaModal(xml)) + "_v" + VersaoTextoMdfe(versao) + ".xsd";
}

std::string TRUViMDFe::GerarNomeArqSchemaEvento(TSchemaMDFe schemaEvento, double versao) const {
  if (versao == 0) return "";
  return PastaSchemas() + SchemaMDFeToStr(schemaEvento) + "_v" + VersaoTextoMdfe(versao) + ".xsd";
}

// ---- Operations --------------------------------------------------------------------------------

bool TRUViMDFe::Enviar(int64_t lote, bool imprimir, bool assincrono) {
  return Enviar(std::to_string(lote), imprimir, assincrono);
}

bool TRUViMDFe::Enviar(const std::string& lote, bool imprimir, bool assincrono) {
  webServices_->Enviar.Clear();
  webServices_->Retorno.Clear();
  if (manifestos_->Count() <= 0) GerarException("ERRO: Nenhum MDF-e adicionado ao Lote");
  if (manifestos_->Count() > 1)
    GerarException("ERRO: Conjunto de MDF-e transmitidos (máximo de 1 MDF-e) excedido. "
                   "Quantidade atual: " + std::to_string(manifestos_->Count()));
  manifestos_->Assinar();
  manifestos_->Validar();
  const bool resultado = webServices_->Envia(lote, !assincrono);
  if (damdfe_ != nullptr && imprimir)
    for (int i = 0; i < manifestos_->Count(); ++i)
      if (manifestos_->Items(i).Confirmado()) manifestos_->Items(i).Imprimir();
  return resultado;
}

bool TRUViMDFe::Consultar(const std::string& chave, bool extrairEventos) {
  if (manifestos_->Count() == 0 && chave.empty())
    GerarException("ERRO: Nenhum MDF-e ou Chave Informada!");
  TMDFeConsulta& consulta = webServices_->Consulta;
  bool resultado = true;
  if (!chave.empty()) {
    manifestos_->Clear();
    consulta.SetMDFeChave(chave);
    consulta.ExtrairEventos = extrairEventos;
    resultado = consulta.Executar();
  } else {
    for (int i = 0; i < manifestos_->Count(); ++i) {
      consulta.SetMDFeChave(manifestos_->Items(i).NumID());
      consulta.ExtrairEventos = extrairEventos;
      // A failed query must not read as success: the caller resends or warns on it.
      if (!consulta.Executar()) resultado = false;
    }
  }
  return resultado;
}

bool TRUViMDFe::Cancelamento(const std::string& justificativa, int64_t lote) {
  if (manifestos_->Count() == 0) GerarException("ERRO: Nenhum MDF-e Informado!");
  TMDFeConsulta& consulta = webServices_->Consulta;
  for (int i = 0; i < manifestos_->Count(); ++i) {
    TManifesto& m = manifestos_->Items(i);
    consulta.SetMDFeChave(m.NumID());
    if (!consulta.Executar()) throw ERUViMDFeException(consulta.Msg());
    eventoMDFe_->Evento().Clear();
    TInfEvento& e = eventoMDFe_->Evento().New().InfEvento;
    e.CNPJCPF = m.MDFe().emit.CNPJCPF;
    int orgao = 0;
    e.SetcOrgao(rtl::TryStrToInt(consulta.MDFeChave().substr(0, 2), orgao) ? orgao : 0);
    e.dhEvento = dfe::DataHoraAtualFusoConfigurado(Configuracoes().WebServices());
    e.tpEvento = dfe::teCancelamento;
    e.chMDFe = consulta.MDFeChave();
    e.detEvento.nProt = consulta.Protocolo;
    e.detEvento.xJust = justificativa;
    try {
      EnviarEvento(lote);
    } catch (const dfe::ERUViDFeException& erro) {
      const std::string& motivo = webServices_->EnvEvento.xMotivo;
      throw ERUViMDFeException(motivo.empty() ? erro.Message : motivo);
    }
  }
  return true;
}

bool TRUViMDFe::EnviarEvento(int64_t lote) {
  TInfEventoCollection& eventos = eventoMDFe_->Evento();
  if (eventos.Count() <= 0) GerarException("ERRO: Nenhum Evento adicionado ao Lote");
  if (eventos.Count() > 1)
    GerarException("ERRO: Conjunto de Eventos transmitidos (máximo de 1) excedido. "
                   "Quantidade atual: " + std::to_string(eventos.Count()));
  TMDFeEnvEvento& servico = webServices_->EnvEvento;
  servico.idLote = lote;
  for (TInfEventoCollectionItem& item : eventos) {
    TInfEvento& e = item.InfEvento;
    if (e.nSeqEvento == 0) e.nSeqEvento = 1;
    e.tpAmb = Configuracoes().WebServices().Ambiente();
    if (manifestos_->Count() == 0) continue;
    const std::string chave = dfe::ChaveSemPrefixo(e.chMDFe);
    TManifesto* manifesto = nullptr;
    if (chave.empty()) {
      manifesto = &manifestos_->Items(0);
    } else {
      for (int i = 0; i < manifestos_->Count() && manifesto == nullptr; ++i)
        if (manifestos_->Items(i).NumID() == chave) manifesto = &manifestos_->Items(i);
      if (manifesto == nullptr) {
        GerarException("Não existe MDFe com a chave [" + chave + "] carregado");
        continue;
      }
    }
    if (rtl::Trim(e.CNPJCPF).empty()) e.CNPJCPF = manifesto->MDFe().emit.CNPJCPF;
    if (chave.empty()) e.chMDFe = manifesto->NumID();
    if (e.tpEvento == dfe::teCancelamento && rtl::Trim(e.detEvento.nProt).empty()) {
      e.detEvento.nProt = manifesto->MDFe().procMDFe.nProt;
      if (e.detEvento.nProt.empty()) {
        TMDFeConsulta& consulta = webServices_->Consulta;
        consulta.SetMDFeChave(e.chMDFe);
        if (!consulta.Executar()) GerarException(consulta.Msg());
        e.detEvento.nProt = consulta.Protocolo;
      }
    }
  }
  if (!servico.Executar()) GerarException(servico.Msg());
  return true;
}

bool TRUViMDFe::ConsultarMDFeNaoEnc(const std::string& cnpjCpf) {
  return webServices_->ConsultaMDFeNaoEnc(cnpjCpf);
}

bool TRUViMDFe::DistribuicaoDFe(const std::string& cnpjCpf, const std::string& ultNSU,
                                const std::string& nsu, const std::string& chave) {
  TDistribuicaoDFe& d = webServices_->DistribuicaoDFe;
  d.CNPJCPF = cnpjCpf;
  d.ultNSU = ultNSU;
  d.NSU = nsu;
  d.chMDFe = chave;
  const bool ok = d.Executar();
  if (!ok) GerarException(d.Msg());
  return ok;
}

bool TRUViMDFe::DistribuicaoDFePorUltNSU(const std::string& cnpjCpf, const std::string& ultNSU) {
  return DistribuicaoDFe(cnpjCpf, ultNSU, "", "");
}

bool TRUViMDFe::DistribuicaoDFePorNSU(const std::string& cnpjCpf, const std::string& nsu) {
  return DistribuicaoDFe(cnpjCpf, "", nsu, "");
}

bool TRUViMDFe::DistribuicaoDFePorChaveMDFe(const std::string&, const std::string&) {
  GerarException("Aguardando a SEFAZ implementar esse recurso já existente para a NF-e.");
  return false;
}

void TRUViMDFe::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                            const rtl::TStringList* sMensagem, const rtl::TStringList* sCC,
                            const rtl::TStringList* anexos, rtl::TStream* streamNFe,
                            const std::string& nomeArq, const rtl::TStringList* sReplyTo,
                            const rtl::TStringList* sBCC) {
  SetStatus(stMDFeEmail);
  try {
    dfe::TRUViDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, anexos, streamNFe, nomeArq,
                               sReplyTo, sBCC);
  } catch (...) {
    SetStatus(stMDFeIdle);
    throw;
  }
  SetStatus(stMDFeIdle);
}

bool TRUViMDFe::GravarStream(rtl::TStream& stream) {
  if (eventoMDFe_->XmlEnvio().empty()) eventoMDFe_->GerarXml();
  stream.SetSize(0);
  stream.WriteString(eventoMDFe_->XmlEnvio());
  return true;
}

void TRUViMDFe::ImprimirEvento() {
  if (damdfe_ == nullptr) throw ERUViMDFeException("Componente DAMDFE não associado.");
  damdfe_->ImprimirEVENTO(nullptr);
}

void TRUViMDFe::ImprimirEventoPDF() {
  if (damdfe_ == nullptr) throw ERUViMDFeException("Componente DAMDFE não associado.");
  damdfe_->ImprimirEVENTOPDF(nullptr);
}

void TRUViMDFe::EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto,
                                  const rtl::TStringList* sMensagem, const rtl::TStringList* sCC,
                                  const rtl::TStringList* anexos,
                                  const rtl::TStringList* sReplyTo) {
  rtl::TStringList lista;
  if (anexos != nullptr) lista.Assign(*anexos);
  rtl::TMemoryStream xml;
  GravarStream(xml);
  ImprimirEventoPDF();
  lista.Add(damdfe_->ArquivoPDF());
  const std::string nome =
      dfe::ChaveSemPrefixo(eventoMDFe_->Evento().Items(0).InfEvento.Id) + "-procEventoMDFe.xml";
  EnviarEmail(sPara, sAssunto, sMensagem, sCC, &lista, &xml, nome, sReplyTo, nullptr);
}

}  // namespace mdfe
