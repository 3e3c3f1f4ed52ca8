#include "fiscal/nfe/nfe.h"

#include <exception>
#include <string>

#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/eventos/env_evento.h"
#include "fiscal/nfe/eventos/ret_env_evento.h"
#include "fiscal/nfe/intercambio/nfe_intercambio.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "fiscal/nfe/recursos_nfe.h"
#include "fiscal/nfe/ws/inut.h"
#include "fiscal/nfe/ws/nfe_qrcode.h"
#include "fiscal/nfe/ws/nfe_web_services.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"

namespace nfe {

namespace {

constexpr const char* kNamespaceNFe = "http://www.portalfiscal.inf.br/nfe";
constexpr int kMaximoNotasLote = 50;
constexpr int kMaximoEventosLote = 20;
// Weights of the contingency data key's check digit, one per position of its 35 digits.
constexpr const char* kPesosChaveContingencia = "43298765432987654329876543298765432";

// The state code in the first two characters of a key; 0 when they are not digits.
int UFDosDoisPrimeiros(const std::string& chave) {
  const std::string dois = chave.substr(0, 2);
  return dois.size() == 2 && rtl::StrIsNumber(dois) ? rtl::StrToInt(dois) : 0;
}

// `valor` (a Currency) times 100, rounded half to even: exact on the raw ten-thousandths.
int64_t CentavosMeioParaPar(rtl::Currency valor) {
  const int64_t raw = valor.Raw();
  const int64_t sinal = raw < 0 ? -1 : 1;
  const int64_t absoluto = raw < 0 ? -raw : raw;
  int64_t centavos = absoluto / 100;
  const int64_t resto = absoluto % 100;
  if (resto > 50 || (resto == 50 && centavos % 2 != 0)) ++centavos;
  return sinal * centavos;
}

}  // namespace

// --- TCartaCorrecao -------------------------------------------------------------------------

TCartaCorrecao::TCartaCorrecao() : cce_(std::make_unique<TEventoNFe>()) {}
TCartaCorrecao::~TCartaCorrecao() = default;

// --- TRUViNFe -------------------------------------------------------------------------------

TRUViNFe::TRUViNFe()
    : dfe::TRUViDFe([](dfe::TRUViDFe& owner) -> std::unique_ptr<dfe::TConfiguracoes> {
        RegistrarRecursosNFe();
        return std::make_unique<TConfiguracoesNFe>(&owner);
      }) {
  SSL().SetNameSpaceURI(kNamespaceNFe);
  notasFiscais_ = std::make_unique<TNotasFiscais>(this);
  cartaCorrecao_ = std::make_unique<TCartaCorrecao>();
  eventoNFe_ = std::make_unique<TEventoNFe>();
  inutNFe_ = std::make_unique<TinutNFe>();
  webServices_ = std::make_unique<TWebServices>(*this);
}

TRUViNFe::~TRUViNFe() {
  SetDANFE(nullptr);
  notasFiscais_.reset();
  cartaCorrecao_.reset();
  eventoNFe_.reset();
  inutNFe_.reset();
  webServices_.reset();
}

TConfiguracoesNFe& TRUViNFe::Configuracoes() {
  return static_cast<TConfiguracoesNFe&>(dfe::TRUViDFe::Configuracoes());
}

const TConfiguracoesNFe& TRUViNFe::Configuracoes() const {
  return static_cast<const TConfiguracoesNFe&>(dfe::TRUViDFe::Configuracoes());
}

void TRUViNFe::SetStatus(TStatusRUViNFe novo) {
  if (novo == status_) return;
  status_ = novo;
  if (OnStatusChange()) OnStatusChange()();
}

void TRUViNFe::SetDANFE(TRUViDFeDANFeReport* valor) {
  if (valor == danfe_) return;
  TRUViDFeDANFeReport* antigo = danfe_;
  danfe_ = valor;
  if (antigo != nullptr) {
    RemoveFreeNotification(*antigo);
    if (antigo->RUViNFe() == this) antigo->SetRUViNFe(nullptr);
  }
  if (valor != nullptr) {
    FreeNotification(*valor);
    valor->SetRUViNFe(this);
  }
}

void TRUViNFe::Notification(const dfe::TDFeComponenteVinculado* removido) {
  dfe::TRUViDFe::Notification(removido);
  // The report's own destructor has run: only its address may be compared.
  if (danfe_ != nullptr && removido == static_cast<const dfe::TDFeComponenteVinculado*>(danfe_))
    danfe_ = nullptr;
}

TRUViDFeDANFeReport& TRUViNFe::ExigirDANFE() const {
  if (danfe_ == nullptr) throw ERUViNFeException("Componente DANFE não associado.");
  return *danfe_;
}

// --- Operations -----------------------------------------------------------------------------

bool TRUViNFe::Enviar(int64_t lote, bool imprimir, bool sincrono, bool zipado) {
  return Enviar(rtl::IntToStr(lote), imprimir, sincrono, zipado);
}

bool TRUViNFe::Enviar(const std::string& lote, bool imprimir, bool sincrono, bool zipado) {
  webServices_->Enviar().Clear();
  webServices_->Retorno().Clear();

  const int quantidade = notasFiscais_->Count();
  if (quantidade <= 0) GerarException("ERRO: Nenhuma NF-e adicionada ao Lote");
  if (quantidade > kMaximoNotasLote)
    GerarException("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. "
                   "Quantidade atual: " +
                   rtl::IntToStr(quantidade));

  notasFiscais_->Assinar();
  notasFiscais_->Validar();

  const bool resultado = webServices_->Envia(lote, sincrono, zipado);

  if (imprimir && danfe_ != nullptr)
    for (int i = 0; i < notasFiscais_->Count(); ++i)
      if (notasFiscais_->Items(i).Confirmada()) notasFiscais_->Items(i).Imprimir();
  return resultado;
}

bool TRUViNFe::Consultar(const std::string& chave, bool extrairEventos) {
  if (notasFiscais_->Count() <= 0 && chave.empty())
    GerarException("ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!");

  TNFeConsulta& consulta = webServices_->Consulta();
  if (!chave.empty()) {
    notasFiscais_->Clear();
    consulta.SetNFeChave(chave);
    consulta.SetExtrairEventos(extrairEventos);
    consulta.Executar();
  } else {
    for (int i = 0; i < notasFiscais_->Count(); ++i) {
      consulta.SetNFeChave(notasFiscais_->Items(i).NumID());
      consulta.SetExtrairEventos(extrairEventos);
      consulta.Executar();
    }
  }
  return true;
}

bool TRUViNFe::Cancelamento(const std::string& justificativa, int64_t lote) {
  if (notasFiscais_->Count() <= 0)
    GerarException("ERRO: Nenhuma Nota Fiscal Eletrônica Informada!");

  TNFeConsulta& consulta = webServices_->Consulta();
  for (int i = 0; i < notasFiscais_->Count(); ++i) {
    NotaFiscal& nota = notasFiscais_->Items(i);
    consulta.SetNFeChave(nota.NumID());
    if (!consulta.Executar()) GerarException(consulta.Msg());

    eventoNFe_->Evento().Clear();
    TInfEvento& evento = eventoNFe_->Evento().New().InfEvento;
    evento.CNPJ = nota.NFe().Emit.CNPJCPF;
    evento.SetcOrgao(UFDosDoisPrimeiros(consulta.NFeChave()));
    evento.dhEvento = dfe::DataHoraAtualFusoConfigurado(Configuracoes().WebServices());
    evento.tpEvento = dfe::teCancelamento;
    evento.chNFe = consulta.NFeChave();
    evento.detEvento.nProt = consulta.Protocolo();
    evento.detEvento.xJust = justificativa;

    try {
      EnviarEvento(lote);
    } catch (const std::exception& e) {
      // The failure's own text says what went wrong; the authority's reason, when one came
      // back, completes it.
      std::string mensagem = e.what();
      const std::string& motivo = webServices_->EnvEvento().EventoRetorno().xMotivo;
      if (!motivo.empty() && mensagem.find(motivo) == std::string::npos)
        mensagem += (mensagem.empty() ? "" : "\n") + motivo;
      GerarException(mensagem);
    }
  }
  return true;
}

bool TRUViNFe::EnviarCartaCorrecao(int64_t idLote) {
  eventoNFe_->Evento().Clear();
  const TInfEventoCollection& cartas = cartaCorrecao_->CCe().Evento();
  for (int i = 0; i < cartas.Count(); ++i) {
    const TInfEvento& carta = cartas.Items(i).InfEvento;
    TInfEvento& evento = eventoNFe_->Evento().New().InfEvento;
    evento.id = carta.id;
    evento.SetcOrgao(carta.cOrgao());
    evento.tpAmb = carta.tpAmb;
    evento.CNPJ = carta.CNPJ;
    evento.chNFe = carta.chNFe;
    evento.dhEvento = carta.dhEvento;
    evento.tpEvento = dfe::teCCe;
    evento.nSeqEvento = carta.nSeqEvento;
    evento.versaoEvento = carta.versaoEvento;
    evento.detEvento.versao = carta.detEvento.versao;
    evento.detEvento.descEvento = carta.detEvento.descEvento;
    evento.detEvento.SetxCondUso(carta.detEvento.xCondUso());
    evento.detEvento.xCorrecao = carta.detEvento.xCorrecao;
  }
  return EnviarEvento(idLote);
}

bool TRUViNFe::EnviarEvento(int64_t idLote) {
  const int quantidade = eventoNFe_->Evento().Count();
  if (quantidade <= 0) GerarException("ERRO: Nenhum Evento adicionado ao Lote");
  if (quantidade > kMaximoEventosLote)
    GerarException("ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. "
                   "Quantidade atual: " +
                   rtl::IntToStr(quantidade));

  TNFeEnvEvento& envEvento = webServices_->EnvEvento();
  envEvento.SetidLote(idLote);

  for (int i = 0; i < eventoNFe_->Evento().Count(); ++i) {
    TInfEvento& evento = eventoNFe_->Evento().Items(i).InfEvento;
    if (evento.nSeqEvento == 0) evento.nSeqEvento = 1;
    evento.tpAmb = Configuracoes().WebServices().Ambiente();
    if (notasFiscais_->Count() <= 0) continue;

    const std::string chave = dfe::ChaveSemPrefixo(evento.chNFe);
    NotaFiscal* nota = nullptr;
    if (chave.empty()) {
      nota = &notasFiscais_->Items(0);
    } else {
      for (int n = 0; n < notasFiscais_->Count() && nota == nullptr; ++n)
        if (notasFiscais_->Items(n).NumID() == chave) nota = &notasFiscais_->Items(n);
      if (nota == nullptr) GerarException("Não existe NFe com a chave [" + chave + "] carregada");
    }
    if (nota == nullptr) continue;

    if (rtl::Trim(evento.CNPJ).empty()) evento.CNPJ = nota->NFe().Emit.CNPJCPF;
    if (chave.empty()) evento.chNFe = nota->NumID();
    const bool cancelamento =
        evento.tpEvento == dfe::teCancelamento || evento.tpEvento == dfe::teCancSubst;
    if (cancelamento && rtl::Trim(evento.detEvento.nProt).empty()) {
      evento.detEvento.nProt = nota->NFe().procNFe.nProt;
      if (rtl::Trim(evento.detEvento.nProt).empty()) {
        TNFeConsulta& consulta = webServices_->Consulta();
        consulta.SetNFeChave(evento.chNFe);
        if (!consulta.Executar()) GerarException(consulta.Msg());
        evento.detEvento.nProt = consulta.Protocolo();
      }
    }
  }

  const bool resultado = envEvento.Executar();
  if (!resultado) GerarException(envEvento.Msg());
  return resultado;
}

bool TRUViNFe::Inutilizar(const std::string& cnpj, const std::string& justificativa, int ano,
                          int serie, int numInicial, int numFinal) {
  webServices_->Inutiliza(cnpj, justificativa, ano, Configuracoes().Geral().ModeloDFCodigo(),
                          serie, numInicial, numFinal);
  return true;
}

bool TRUViNFe::DistribuicaoDFe(int cUFAutor, const std::string& cnpjCpf,
                               const std::string& ultNSU, const std::string& nsu,
                               const std::string& chNFe) {
  TDistribuicaoDFe& distribuicao = webServices_->DistribuicaoDFe();
  distribuicao.SetcUFAutor(cUFAutor);
  distribuicao.SetCNPJCPF(cnpjCpf);
  distribuicao.SetultNSU(ultNSU);
  distribuicao.SetNSU(nsu);
  distribuicao.SetchNFe(chNFe);
  const bool resultado = distribuicao.Executar();
  if (!resultado) GerarException(distribuicao.Msg());
  return resultado;
}

bool TRUViNFe::DistribuicaoDFePorUltNSU(int cUFAutor, const std::string& cnpjCpf,
                                        const std::string& ultNSU) {
  return DistribuicaoDFe(cUFAutor, cnpjCpf, ultNSU, "", "");
}

bool TRUViNFe::DistribuicaoDFePorNSU(int cUFAutor, const std::string& cnpjCpf,
                                     const std::string& nsu) {
  return DistribuicaoDFe(cUFAutor, cnpjCpf, "", nsu, "");
}

bool TRUViNFe::DistribuicaoDFePorChaveNFe(int cUFAutor, const std::string& cnpjCpf,
                                          const std::string& chNFe) {
  return DistribuicaoDFe(cUFAutor, cnpjCpf, "", "", chNFe);
}

bool TRUViNFe::AdministrarCSC(const std::string& raizCNPJ, TpcnIndOperacao indOP, int idCSC,
                              const std::string& codigoCSC) {
  TAdministrarCSCNFCe& csc = webServices_->AdministrarCSCNFCe();
  csc.SetRaizCNPJ(raizCNPJ);
  csc.SetindOP(indOP);
  csc.SetidCsc(idCSC);
  csc.SetcodigoCsc(codigoCSC);
  const bool resultado = csc.Executar();
  if (!resultado) GerarException(csc.Msg());
  return resultado;
}

// --- Classifications and names ---------------------------------------------------------------

bool TRUViNFe::CstatConfirmada(int valor) {
  return valor == 100 || valor == 120 || valor == 150;
}

bool TRUViNFe::CstatProcessado(int valor) { return CstatConfirmada(valor); }

bool TRUViNFe::CstatCancelada(int valor) {
  return valor == 101 || valor == 135 || valor == 151 || valor == 155;
}

bool TRUViNFe::EhAutorizacao(TpcnVersaoDF versao, TpcnModeloDF modelo, int ufCodigo) {
  // The NFC-e of layout 3.10 was authorised by the lot services everywhere but in AM (13).
  if (modelo == moNFCe && versao == ve310) return ufCodigo != 13;
  return versao == ve310 || versao == ve400;
}

TSchemaNFe TRUViNFe::IdentificaSchema(const std::string& xml) {
  if (xml.find("<infNFe") != std::string::npos) return schNfe;
  if (xml.find("<infCanc") != std::string::npos) return schcancNFe;
  if (xml.find("<infInut") != std::string::npos) return schInutNFe;
  if (xml.find("<infEvento") == std::string::npos) return schNfe;

  std::string tipo;
  const size_t inicio = xml.find("<tpEvento>");
  if (inicio != std::string::npos) {
    const size_t de = inicio + std::string("<tpEvento>").size();
    const size_t fim = xml.find("</tpEvento>", de);
    if (fim != std::string::npos) tipo = rtl::Trim(xml.substr(de, fim - de));
  }
  if (tipo == "110111") return schEnvEventoCancNFe;
  if (tipo == "210200" || tipo == "210210" || tipo == "210220" || tipo == "210240")
    return schEnvConfRecebto;
  if (tipo == "110140") return schEnvEPEC;
  return schEnvCCe;
}

std::string TRUViNFe::NomeServicoToNomeSchema(const std::string& nomeServico) const {
  bool ok = false;
  const TLayOut layOut = ServicoToLayOut(ok, nomeServico);
  return ok ? SchemaNFeToStr(LayOutToSchema(layOut)) : "";
}

std::string TRUViNFe::GerarNomeArqSchema(TLayOut layOut, double versaoServico) {
  const std::string nome = NomeServicoToNomeSchema(LayOutToServico(layOut));
  if (nome.empty()) return "";
  double versao = versaoServico;
  std::string arquivo;
  LocalizarSchema(nome, versao, arquivo);
  return arquivo;
}

std::string TRUViNFe::GerarNomeArqSchemaEvento(TSchemaNFe schemaEvento,
                                               double versaoServico) const {
  if (versaoServico == 0) return "";
  std::string nome = rtl::IncludeTrailingPathDelimiter(Configuracoes().Arquivos().PathSchemas()) +
                     SchemaEventoToStr(schemaEvento);
  if (schemaEvento == schEnvEPEC) nome += GetNomeModeloDFe();
  return nome + "_v" +
         rtl::FloatToStrF(versaoServico, rtl::ffFixed, 18, 2, rtl::TFormatSettings::Invariant()) +
         ".xsd";
}

std::string TRUViNFe::GerarChaveContingencia(const TNFe& nfe) const {
  const bool estrangeiro = nfe.Dest.EnderDest.UF == "EX";

  std::string chave;
  if (estrangeiro)
    chave = "99";
  else if (nfe.Ide.tpNF == dfe::tnSaida)
    chave = rtl::IntToStrZero(nfe.Dest.EnderDest.cMun, 7).substr(0, 2);
  else
    chave = rtl::IntToStrZero(nfe.Emit.EnderEmit.cMun, 7).substr(0, 2);

  const dfe::TRUViTipoEmissao tpEmis = nfe.Ide.tpEmis;
  chave += (tpEmis == dfe::teContingencia || tpEmis == dfe::teFSDA || tpEmis == dfe::teSVCAN ||
            tpEmis == dfe::teSVCRS)
               ? dfe::TipoEmissaoToStr(tpEmis)
               : "0";

  if (estrangeiro) {
    chave += std::string(14, '0');
  } else {
    const std::string documento = rtl::UpperCase(rtl::OnlyAlphaNum(nfe.Dest.CNPJCPF));
    chave += documento.size() >= 14 ? documento.substr(0, 14)
                                    : std::string(14 - documento.size(), '0') + documento;
  }

  chave += rtl::IntToStrZero(CentavosMeioParaPar(nfe.Total.ICMSTot.vNF), 14);
  chave += nfe.Total.ICMSTot.vICMS != rtl::Currency() ? "1" : "2";
  chave += nfe.Total.ICMSTot.vST != rtl::Currency() ? "1" : "2";
  chave += rtl::IntToStrZero(rtl::DayOf(nfe.Ide.dEmi), 2);

  // Letters of an alphanumeric document weigh as their code minus that of "0", as in the
  // access key.
  int soma = 0;
  const std::string pesos = kPesosChaveContingencia;
  for (size_t i = 0; i < chave.size() && i < pesos.size(); ++i)
    soma += (chave[i] - '0') * (pesos[i] - '0');
  const int resto = soma % 11;
  return chave + rtl::IntToStr(resto == 0 || resto == 1 ? 0 : 11 - resto);
}

// --- Services INI -----------------------------------------------------------------------------

std::string TRUViNFe::UFServico() const {
  switch (Configuracoes().Geral().FormaEmissao()) {
    case dfe::teSVCAN:
      return "SVC-AN";
    case dfe::teSVCRS:
      return "SVC-RS";
    default:
      return Configuracoes().WebServices().UF();
  }
}

std::string TRUViNFe::LerVersaoDeParams(TLayOut layOutServico) {
  const double versao = dfe::TRUViDFe::LerVersaoDeParams(
      GetNomeModeloDFe(), Configuracoes().WebServices().UF(),
      Configuracoes().WebServices().Ambiente(), LayOutToServico(layOutServico),
      VersaoDFToDbl(Configuracoes().Geral().VersaoDF()));
  return rtl::FloatToStrF(versao, rtl::ffFixed, 18, 2, rtl::TFormatSettings::Invariant());
}

void TRUViNFe::LerServicoDeParams(TLayOut layOutServico, double& versao, std::string& url,
                                  std::string& servico, std::string& soapAction) {
  versao = VersaoDFToDbl(Configuracoes().Geral().VersaoDF());
  url.clear();
  servico.clear();
  soapAction.clear();
  dfe::TRUViDFe::LerServicoDeParams(GetNomeModeloDFe(), UFServico(),
                                    Configuracoes().WebServices().Ambiente(),
                                    LayOutToServico(layOutServico), versao, url, servico,
                                    soapAction);
}

std::string TRUViNFe::GetNomeModeloDFe() const {
  return ModeloDFToPrefixo(Configuracoes().Geral().ModeloDF());
}

std::string TRUViNFe::GetNameSpaceURI() const { return kNamespaceNFe; }

// --- QR code ----------------------------------------------------------------------------------

TpcnVersaoQrCode TRUViNFe::AjustarVersaoQRCode(TpcnVersaoQrCode versaoQRCode,
                                               TpcnVersaoDF versaoXML) {
  return nfe::AjustarVersaoQRCode(versaoQRCode, versaoXML);
}

std::string TRUViNFe::GetURLQRCode(const TNFe& nfe) {
  return TNFeQRCode(*this, Configuracoes()).GetURLQRCode(nfe);
}

std::string TRUViNFe::GetURLQRCode(int cUF, dfe::TRUViTipoAmbiente tipoAmbiente,
                                   const std::string& chaveNFe, const std::string& destinatario,
                                   rtl::TDateTime dataHoraEmissao, rtl::Currency valorTotalNF,
                                   rtl::Currency valorTotalICMS, const std::string& digestValue,
                                   double versao) {
  return TNFeQRCode(*this, Configuracoes())
      .GetURLQRCode(cUF, tipoAmbiente, chaveNFe, destinatario, dataHoraEmissao, valorTotalNF,
                    valorTotalICMS, digestValue, versao);
}

std::string TRUViNFe::GetURLConsultaNFCe(int cUF, dfe::TRUViTipoAmbiente tipoAmbiente,
                                         double versao) {
  return TNFeQRCode(*this, Configuracoes()).GetURLConsultaNFCe(cUF, tipoAmbiente, versao);
}

std::unique_ptr<INFeIntercambio> TRUViNFe::CriarIntercambio(TNFe& nfe) {
  return std::make_unique<TNFeIntercambio>(nfe);
}

// --- Mail and printing ------------------------------------------------------------------------

void TRUViNFe::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                           const rtl::TStringList* sMensagem, const rtl::TStringList* sCC,
                           const rtl::TStringList* anexos, rtl::TStream* streamNFe,
                           const std::string& nomeArq, const rtl::TStringList* sReplyTo,
                           const rtl::TStringList* sBCC) {
  SetStatus(stNFeEmail);
  try {
    dfe::TRUViDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, anexos, streamNFe, nomeArq,
                               sReplyTo, sBCC);
  } catch (...) {
    SetStatus(stIdle);
    throw;
  }
  SetStatus(stIdle);
}

void TRUViNFe::ImprimirEvento() { ExigirDANFE().ImprimirEVENTO(); }
void TRUViNFe::ImprimirEventoPDF() { ExigirDANFE().ImprimirEVENTOPDF(); }
void TRUViNFe::ImprimirInutilizacao() { ExigirDANFE().ImprimirINUTILIZACAO(); }
void TRUViNFe::ImprimirInutilizacaoPDF() { ExigirDANFE().ImprimirINUTILIZACAOPDF(); }

void TRUViNFe::EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto,
                                 const rtl::TStringList* sMensagem,
                                 const rtl::TStringList* sCC, const rtl::TStringList* anexos,
                                 const rtl::TStringList* sReplyTo) {
  rtl::TStringList arquivos;
  if (anexos != nullptr) arquivos.Assign(*anexos);
  rtl::TMemoryStream stream;
  GravarStream(stream);
  ImprimirEventoPDF();
  arquivos.Add(ExigirDANFE().ArquivoPDF());
  const std::string nome =
      dfe::ChaveSemPrefixo(eventoNFe_->Evento().Items(0).InfEvento.id) + "-procEventoNFe.xml";
  EnviarEmail(sPara, sAssunto, sMensagem, sCC, &arquivos, &stream, nome, sReplyTo, nullptr);
}

bool TRUViNFe::GravarStream(rtl::TStream& stream) {
  if (eventoNFe_->XmlEnvio().empty()) eventoNFe_->GerarXml();
  // The system code page on Linux is UTF-8: the text goes out as it is held.
  const std::string& xml = eventoNFe_->XmlEnvio();
  stream.SetSize(0);
  stream.Seek(0, rtl::soBeginning);
  stream.Write(xml.data(), static_cast<int64_t>(xml.size()));
  return true;
}

}  // namespace nfe
