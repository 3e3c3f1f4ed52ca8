#include "fiscal/cte/cte.h"

#include <exception>

#include "fiscal/core/auxiliar.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/cte/cte_configuracoes.h"
#include "fiscal/cte/cte_conhecimentos.h"
#include "fiscal/cte/eventos/env_evento_cte.h"
#include "fiscal/cte/eventos/ret_evento_cte.h"
#include "fiscal/cte/model/cte.h"
#include "fiscal/cte/recursos_cte.h"
#include "fiscal/cte/webservices/cte_mensagens.h"
#include "fiscal/cte/webservices/cte_web_services.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"

namespace cte {

namespace {

constexpr int kMaximoEventos = 20;
constexpr int kMaximoConhecimentosLote = 50;
// Weights of the contingency data key's check digit, one per position of its 35 digits.
constexpr const char* kPesosChaveContingencia = "43298765432987654329876543298765432";

std::string VersaoComPonto(double v) {
  return rtl::FloatToStrF(v, rtl::ffFixed, 18, 2, rtl::TFormatSettings::Invariant());
}

// The check digit of the contingency data key: 11 - (S mod 11), 0 for a remainder of 0 or 1;
// 0 (and ok false) when the text is not 35 characters long.
int DigitoContingencia(const std::string& texto, bool& ok) {
  ok = texto.size() == 35;
  if (!ok) return 0;
  int soma = 0;
  for (size_t i = 0; i < 35; ++i) {
    char c = texto[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    soma += (static_cast<unsigned char>(c) - 48) * (kPesosChaveContingencia[i] - '0');
  }
  const int resto = soma % 11;
  return resto <= 1 ? 0 : 11 - resto;
}

std::string Completar(std::string texto, size_t tamanho) {
  texto = rtl::Trim(texto);
  if (texto.size() > tamanho) return texto.substr(0, tamanho);
  return std::string(tamanho - texto.size(), '0') + texto;
}

}  // namespace

// --- The printed-form base --------------------------------------------------------------------

TRUViCTeDACTEClass::TRUViCTeDACTEClass() = default;

TRUViCTeDACTEClass::~TRUViCTeDACTEClass() { SetRUViCTE(nullptr); }

void TRUViCTeDACTEClass::SetRUViCTE(TRUViCTe* componente) {
  if (componente == ctE_) return;
  TRUViCTe* antigo = ctE_;
  ctE_ = componente;
  if (antigo != nullptr && antigo->DACTE() == this) antigo->SetDACTE(nullptr);
  if (componente != nullptr && componente->DACTE() != this) componente->SetDACTE(this);
}

void TRUViCTeDACTEClass::ImprimirDACTe(const TCTe*) { throw rtl::Exception("ImprimirDACTE"); }
void TRUViCTeDACTEClass::ImprimirDACTePDF(const TCTe*) { throw rtl::Exception("ImprimirDACTEPDF"); }
void TRUViCTeDACTEClass::ImprimirDACTePDF(rtl::TStream*, const TCTe*) {
  throw rtl::Exception("ImprimirDACTEPDF");
}
void TRUViCTeDACTEClass::ImprimirEVENTO(const TCTe*) { throw rtl::Exception("ImprimirEVENTO"); }
void TRUViCTeDACTEClass::ImprimirEVENTOPDF(const TCTe*) { throw rtl::Exception("ImprimirEVENTOPDF"); }
void TRUViCTeDACTEClass::ImprimirEVENTOPDF(rtl::TStream*, const TCTe*) {
  throw rtl::Exception("ImprimirEVENTOPDF");
}
void TRUViCTeDACTEClass::ImprimirINUTILIZACAO(const TCTe*) {
  throw rtl::Exception("ImprimirINUTILIZACAO");
}
void TRUViCTeDACTEClass::ImprimirINUTILIZACAOPDF(const TCTe*) {
  throw rtl::Exception("ImprimirINUTILIZACAOPDF");
}

std::string TRUViCTeDACTEClass::CaractereQuebraDeLinha() const {
  return ctE_ == nullptr ? "|" : ctE_->Configuracoes().WebServices().QuebradeLinha();
}

std::string TRUViCTeDACTEClass::MontarCaminhoPDF(const std::string& pasta) {
  if (ctE_ == nullptr || ctE_->Conhecimentos().Count() == 0) return pasta;
  const TCTe& cte = ctE_->Conhecimentos().Items(0).CTe();
  TArquivosConfCTe& arquivos = ctE_->Configuracoes().Arquivos();
  const rtl::TDateTime data = arquivos.EmissaoPathCTe() ? cte.ide.dhEmi : rtl::Now();
  std::string literal;
  if (arquivos.AdicionarLiteral()) {
    switch (cte.ide.modelo) {
      case 0: literal = ctE_->GetNomeModeloDFe(); break;
      case 57: literal = "CTe"; break;
      case 67: literal = "CTeOS"; break;
      default: break;
    }
  }
  return arquivos.GetPath(pasta, literal, cte.emit.CNPJ, cte.emit.IE, data, literal);
}

// --- The component --------------------------------------------------------------------------

TRUViCTe::TRUViCTe()
    : dfe::TRUViDFe([](dfe::TRUViDFe& owner) -> std::unique_ptr<dfe::TConfiguracoes> {
        RegistrarRecursosCTe();
        return std::make_unique<TConfiguracoesCTe>(&owner);
      }) {
  SSL().SetNameSpaceURI(kNamespaceCTe);
  conhecimentos_ = std::make_unique<TConhecimentos>(*this);
  eventoCTe_ = std::make_unique<TEventoCTe>();
  inutCTe_ = std::make_unique<TinutCTe>();
  webServices_ = std::make_unique<TWebServices>(*this);
}

TRUViCTe::~TRUViCTe() {
  SetDACTE(nullptr);
  webServices_.reset();
  conhecimentos_.reset();
  eventoCTe_.reset();
  inutCTe_.reset();
}

TConfiguracoesCTe& TRUViCTe::Configuracoes() {
  return static_cast<TConfiguracoesCTe&>(dfe::TRUViDFe::Configuracoes());
}

const TConfiguracoesCTe& TRUViCTe::Configuracoes() const {
  return static_cast<const TConfiguracoesCTe&>(dfe::TRUViDFe::Configuracoes());
}

void TRUViCTe::SetDACTE(TRUViCTeDACTEClass* dacte) {
  if (dacte == dacte_) return;
  TRUViCTeDACTEClass* antigo = dacte_;
  dacte_ = dacte;
  if (antigo != nullptr) {
    RemoveFreeNotification(*antigo);
    if (antigo->RUViCTE() == this) antigo->SetRUViCTE(nullptr);
  }
  if (dacte != nullptr) {
    FreeNotification(*dacte);
    dacte->SetRUViCTE(this);
  }
}

void TRUViCTe::Notification(const dfe::TDFeComponenteVinculado* removido) {
  dfe::TRUViDFe::Notification(removido);
  if (dacte_ != nullptr && removido == static_cast<const dfe::TDFeComponenteVinculado*>(dacte_))
    dacte_ = nullptr;
}

void TRUViCTe::SetStatus(TStatusRUViCTe novo) {
  if (novo == status_) return;
  status_ = novo;
  if (OnStatusChange()) OnStatusChange()();
}

TRUViCTeDACTEClass& TRUViCTe::ExigirDACTE() const {
  if (dacte_ == nullptr) throw ERUViCTeException("Componente DACTE não associado.");
  return *dacte_;
}

std::string TRUViCTe::GetNomeModeloDFe() const { return ModeloCTeToStr(Configuracoes().Geral().ModeloDF()); }

std::string TRUViCTe::GetNameSpaceURI() const { return kNamespaceCTe; }

std::string TRUViCTe::NomeServicoToNomeSchema(const std::string& nomeServico) const {
  bool ok = false;
  const TLayOutCTe layout = ServicoToLayOutCTe(ok, nomeServico);
  return ok ? SchemaCTeToStr(LayOutCTeToSchema(layout)) : "";
}

std::string TRUViCTe::AutorizadorDeContingencia() const {
  const dfe::TWebServicesConf& w = Configuracoes().WebServices();
  switch (Configuracoes().Geral().FormaEmissao()) {
    case dfe::teSVCAN: return "SVC-AN";
    case dfe::teSVCRS: return "SVC-RS";
    case dfe::teSVCSP: return "SVC-SP";
    case dfe::teDPEC: {
      const int c = w.UFCodigo();
      if (c == 26 || c == 35 || c == 50 || c == 51) return "SVC-RS";
      if ((c >= 11 && c <= 17) || (c >= 21 && c <= 25) || (c >= 27 && c <= 29) ||
          (c >= 31 && c <= 33) || (c >= 41 && c <= 43) || c == 52 || c == 53)
        return "SVC-SP";
      return "";
    }
    default: return w.UF();
  }
}

void TRUViCTe::LerServicoDeParams(TLayOutCTe layout, double& versao, std::string& url) {
  versao = VersaoCTeToDbl(Configuracoes().Geral().VersaoDF());
  url.clear();
  dfe::TRUViDFe::LerServicoDeParams(GetNomeModeloDFe(), AutorizadorDeContingencia(),
                                    Configuracoes().WebServices().Ambiente(),
                                    LayOutCTeToServico(layout), versao, url);
}

std::string TRUViCTe::LerVersaoDeParams(TLayOutCTe layout) {
  const double versao = dfe::TRUViDFe::LerVersaoDeParams(
      GetNomeModeloDFe(), Configuracoes().WebServices().UF(), Configuracoes().WebServices().Ambiente(),
      LayOutCTeToServico(layout), VersaoCTeToDbl(Configuracoes().Geral().VersaoDF()));
  return VersaoComPonto(versao);
}

TSchemaCTe TRUViCTe::IdentificaSchema(const std::string& xml) const {
  TSchemaCTe padrao = schCTe;
  switch (Configuracoes().Geral().ModeloDF()) {
    case moGTVe: padrao = schGTVe; break;
    case moCTeOS: padrao = schCTeOS; break;
    case moCTeSimp: padrao = schCTeSimp; break;
    default: break;
  }
  if (xml.find("<infCte") != std::string::npos) return padrao;
  if (xml.find("<infInut") != std::string::npos) return schInutCTe;
  if (xml.find("<infEvento") == std::string::npos) return schErro;
  const size_t de = xml.find("<tpEvento>");
  const size_t ate = xml.find("</tpEvento>");
  if (de == std::string::npos || ate == std::string::npos || ate < de) return schErro;
  bool ok = false;
  switch (StrToTpEventoCTe(ok, rtl::Trim(xml.substr(de + 10, ate - de - 10)))) {
    case dfe::teCCe: case dfe::teCancelamento: case dfe::teEPEC: case dfe::teMultiModal:
    case dfe::tePrestDesacordo: case dfe::teGTV: case dfe::teComprEntrega:
    case dfe::teCancComprEntrega: case dfe::teCancPrestDesacordo:
      return schEventoCTe;
    default:
      return schErro;
  }
}

TSchemaCTe TRUViCTe::IdentificaSchemaModal(const std::string& xml) const {
  const size_t de = xml.find("<infModal");
  const size_t ate = xml.find("</infModal>");
  if (de == std::string::npos || ate == std::string::npos || ate < de) return schErro;
  const std::string modal = xml.substr(de, ate - de);
  const struct {
    const char* tag;
    TSchemaCTe schema;
  } kModais[] = {{"<rodo>", schcteModalRodoviario},   {"<rodoOS>", schcteModalRodoviarioOS},
                 {"<aereo>", schcteModalAereo},       {"<aquav>", schcteModalAquaviario},
                 {"<duto>", schcteModalDutoviario},   {"<ferrov>", schcteModalFerroviario},
                 {"<multimodal>", schcteMultiModal}};
  for (const auto& m : kModais)
    if (modal.find(m.tag) != std::string::npos) return m.schema;
  return schErro;
}

TSchemaCTe TRUViCTe::IdentificaSchemaEvento(const std::string&) const { return schErro; }

std::string TRUViCTe::GerarNomeArqSchema(TLayOutCTe layout, double versaoServico) {
  const std::string nome = NomeServicoToNomeSchema(LayOutCTeToServico(layout));
  if (nome.empty()) return "";
  double versao = versaoServico;
  std::string arquivo;
  LocalizarSchema(nome, versao, arquivo);
  return arquivo;
}

std::string TRUViCTe::GerarNomeArqSchemaModal(const std::string& xml, double versaoServico) const {
  if (versaoServico == 0) return "";
  return rtl::IncludeTrailingPathDelimiter(Configuracoes().Arquivos().PathSchemas()) +
         SchemaCTeToStr(IdentificaSchemaModal(xml)) + "_v" + VersaoComPonto(versaoServico) + ".xsd";
}

std::string TRUViCTe::GerarNomeArqSchemaEvento(TSchemaCTe schemaEvento, double versaoServico) const {
  if (versaoServico == 0) return "";
  return rtl::IncludeTrailingPathDelimiter(Configuracoes().Arquivos().PathSchemas()) +
         SchemaCTeToStr(schemaEvento) + "_v" + VersaoComPonto(versaoServico) + ".xsd";
}

std::string TRUViCTe::GetURLConsulta(int cUF, dfe::TRUViTipoAmbiente ambiente, double) {
  return LerURLDeParams("CTe", dfe::ObterUFPorCodigo(cUF), ambiente, "URL-ConsultaCTe", 0);
}

std::string TRUViCTe::GetURLQRCode(int cUF, dfe::TRUViTipoAmbiente ambiente,
                                   dfe::TRUViTipoEmissao tpEmis, const std::string& chave, double) {
  std::string url = LerURLDeParams("CTe", dfe::ObterUFPorCodigo(cUF), ambiente, "URL-QRCode", 0);
  if (url.find('?') == std::string::npos) url += "?";
  const std::string digitos = dfe::ChaveSemPrefixo(chave);
  std::string parametros = "chCTe=" + digitos + "&tpAmb=" + dfe::TipoAmbienteToStr(ambiente);
  if (tpEmis == dfe::teDPEC || tpEmis == dfe::teFSDA) {
    SSL().CarregarCertificadoSeNecessario();
    parametros += "&sign=" + SSL().CalcHash(digitos, dfe::dgstSHA1, dfe::outBase64, true);
  }
  return url + parametros;
}

std::string TRUViCTe::GetURLQRCode(const TCTe& cte) {
  return GetURLQRCode(cte.ide.cUF, cte.ide.tpAmb, cte.ide.tpEmis, cte.infCTe.Id, cte.infCTe.versao);
}

std::string TRUViCTe::GerarChaveContingencia(const TCTe& cte) const {
  const std::string* documento = nullptr;
  const TEndereco* endereco = nullptr;
  if (cte.ide.modelo == 67) {
    documento = &cte.toma.CNPJCPF;
    endereco = &cte.toma.enderToma;
  } else if (!cte.ide.toma4.CNPJCPF.empty()) {
    documento = &cte.ide.toma4.CNPJCPF;
    endereco = &cte.ide.toma4.enderToma;
  } else {
    switch (cte.ide.toma03.Toma) {
      case tmRemetente: documento = &cte.rem.CNPJCPF; endereco = &cte.rem.enderReme; break;
      case tmExpedidor: documento = &cte.exped.CNPJCPF; endereco = &cte.exped.enderExped; break;
      case tmRecebedor: documento = &cte.receb.CNPJCPF; endereco = &cte.receb.enderReceb; break;
      case tmDestinatario: documento = &cte.dest.CNPJCPF; endereco = &cte.dest.enderDest; break;
      default: break;
    }
  }
  std::string chave;
  if (endereco != nullptr) {
    const bool exterior = endereco->UF == "EX";
    chave = exterior ? "99" : rtl::IntToStr(endereco->cMun).substr(0, 2);
  }
  switch (cte.ide.tpEmis) {
    case dfe::teContingencia: case dfe::teDPEC: chave += "2"; break;
    case dfe::teFSDA: chave += "5"; break;
    default: chave += "0"; break;
  }
  if (documento != nullptr)
    chave += endereco->UF == "EX" ? std::string(14, '0') : Completar(*documento, 14);
  const std::string valor = rtl::FloatToStrF(cte.vPrest.vTPrest.ToDouble(), rtl::ffFixed, 18, 2,
                                             rtl::TFormatSettings::Invariant());
  chave += Completar(rtl::OnlyNumber(valor), 14);
  chave += cte.imp.ICMS.ICMS00.vICMS == rtl::Currency() ? "2" : "1";
  chave += cte.imp.ICMS.ICMSOutraUF.vICMSOutraUF == rtl::Currency() ? "2" : "1";
  chave += rtl::FormatDateTime("dd", cte.ide.dhEmi);
  bool ok = false;
  return chave + rtl::IntToStr(DigitoContingencia(dfe::ChaveSemPrefixo(chave), ok));
}

bool TRUViCTe::cStatConfirmado(int cStat) { return cStat == 100 || cStat == 150; }
bool TRUViCTe::cStatProcessado(int cStat) { return cStat == 100 || cStat == 150; }
bool TRUViCTe::cStatCancelado(int cStat) { return cStat == 101 || cStat == 151 || cStat == 155; }

// --- Sending --------------------------------------------------------------------------------

bool TRUViCTe::Enviar(int64_t lote, bool imprimir, bool sincrono) {
  return Enviar(rtl::IntToStr(lote), imprimir, sincrono);
}

bool TRUViCTe::Enviar(const std::string& lote, bool imprimir, bool sincrono) {
  webServices_->Enviar().Clear();
  webServices_->Retorno().Clear();
  const int n = conhecimentos_->Count();
  if (n == 0) GerarException("ERRO: Nenhum CT-e adicionado ao Lote");
  if (sincrono && n > 1)
    GerarException("ERRO: Conjunto de CT-e transmitidos (máximo de 1 CT-e) excedido. Quantidade atual: " +
                   rtl::IntToStr(n));
  if (!sincrono && n > kMaximoConhecimentosLote)
    GerarException("ERRO: Conjunto de CT-e transmitidos (máximo de 50 CT-e) excedido. Quantidade atual: " +
                   rtl::IntToStr(n));
  conhecimentos_->Assinar();
  conhecimentos_->Validar();
  const bool resultado = Configuracoes().Geral().ModeloDF() == moCTeOS
                             ? webServices_->EnviaOS(lote)
                             : webServices_->Envia(lote, sincrono);
  if (dacte_ != nullptr && imprimir)
    for (int i = 0; i < conhecimentos_->Count(); ++i)
      if (conhecimentos_->Items(i).Confirmado()) conhecimentos_->Items(i).Imprimir();
  return resultado;
}

// --- Queries, events, voiding ---------------------------------------------------------------

bool TRUViCTe::Consultar(const std::string& chave, bool extrairEventos) {
  TCTeConsulta& consulta = webServices_->Consulta();
  if (conhecimentos_->Count() == 0 && chave.empty())
    GerarException("ERRO: Nenhum CT-e ou Chave Informada!");
  if (!chave.empty()) {
    conhecimentos_->Clear();
    consulta.SetCTeChave(chave);
    consulta.ExtrairEventos = extrairEventos;
    consulta.Executar();
  } else {
    for (int i = 0; i < conhecimentos_->Count(); ++i) {
      consulta.SetCTeChave(conhecimentos_->Items(i).NumID());
      consulta.ExtrairEventos = extrairEventos;
      consulta.Executar();
    }
  }
  return true;
}

bool TRUViCTe::Cancelamento(const std::string& justificativa, int64_t lote) {
  if (conhecimentos_->Count() == 0) GerarException("ERRO: Nenhum CT-e Informado!");
  TCTeConsulta& consulta = webServices_->Consulta();
  for (int i = 0; i < conhecimentos_->Count(); ++i) {
    Conhecimento& c = conhecimentos_->Items(i);
    consulta.SetCTeChave(c.NumID());
    if (!consulta.Executar()) throw rtl::Exception(consulta.Msg());
    eventoCTe_->Evento().Clear();
    TInfEvento& e = eventoCTe_->Evento().New().InfEvento;
    e.CNPJ = c.CTe().emit.CNPJ;
    e.SetcOrgao(rtl::StrToIntDef(consulta.CTeChave().substr(0, 2), 0));
    e.dhEvento = rtl::Now();
    e.tpEvento = dfe::teCancelamento;
    e.chCTe = consulta.CTeChave();
    e.detEvento.nProt = consulta.Protocolo;
    e.detEvento.xJust = justificativa;
    try {
      EnviarEvento(lote);
    } catch (const rtl::Exception& erro) {
      const std::string motivo = webServices_->EnvEvento().EventoRetorno().xMotivo;
      throw rtl::Exception(motivo.empty() ? erro.Message : motivo);
    }
  }
  return true;
}

bool TRUViCTe::EnviarEvento(int64_t lote) {
  const int n = eventoCTe_->Evento().Count();
  if (n == 0) GerarException("ERRO: Nenhum Evento adicionado ao Lote");
  if (n > kMaximoEventos)
    GerarException("ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: " +
                   rtl::IntToStr(n));
  TCTeEnvEvento& servico = webServices_->EnvEvento();
  servico.idLote = lote;
  for (int i = 0; i < n; ++i) {
    TInfEvento& e = eventoCTe_->Evento().Items(i).InfEvento;
    if (e.nSeqEvento == 0) e.nSeqEvento = 1;
    e.tpAmb = Configuracoes().WebServices().Ambiente();
    if (conhecimentos_->Count() == 0) continue;
    const std::string chave = dfe::ChaveSemPrefixo(e.chCTe);
    Conhecimento* c = nullptr;
    if (!chave.empty()) {
      for (int j = 0; j < conhecimentos_->Count() && c == nullptr; ++j)
        if (conhecimentos_->Items(j).NumID() == chave) c = &conhecimentos_->Items(j);
      if (c == nullptr) GerarException("Não existe CTe com a chave [" + chave + "] carregado");
    } else {
      c = &conhecimentos_->Items(0);
    }
    if (c == nullptr) continue;
    if (rtl::Trim(e.CNPJ).empty()) e.CNPJ = c->CTe().emit.CNPJ;
    if (chave.empty()) e.chCTe = c->NumID();
    if (e.tpEvento == dfe::teCancelamento && rtl::Trim(e.detEvento.nProt).empty()) {
      e.detEvento.nProt = c->CTe().procCTe.nProt;
      if (rtl::Trim(e.detEvento.nProt).empty()) {
        TCTeConsulta& consulta = webServices_->Consulta();
        consulta.SetCTeChave(e.chCTe);
        if (!consulta.Executar()) GerarException(consulta.Msg());
        e.detEvento.nProt = consulta.Protocolo;
      }
    }
  }
  // One request per event: the event schema takes one eventoCTe per message, and an event
  // that was not sent must never show another's answer.
  bool resultado = true;
  for (int i = 0; i < n; ++i) {
    eventoCTe_->Evento().Items(i).RetInfEvento = TRetInfEvento();
    servico.Indice = i;
    if (!servico.Executar()) {
      GerarException(servico.Msg());
      resultado = false;
    }
  }
  return resultado;
}

bool TRUViCTe::Inutilizar(const std::string& cnpj, const std::string& justificativa, int ano,
                          int serie, int numeroInicial, int numeroFinal) {
  webServices_->Inutiliza(cnpj, justificativa, ano, Configuracoes().Geral().ModeloDFCodigo(), serie,
                          numeroInicial, numeroFinal);
  return true;
}

// --- Distribution ---------------------------------------------------------------------------

namespace {

bool Distribuir(TRUViCTe& componente, int cUFAutor, const std::string& cnpjcpf, const std::string& ultNSU,
                const std::string& nsu, const std::string& chave) {
  TDistribuicaoDFe& d = componente.WebServices().DistribuicaoDFe();
  d.cUFAutor = cUFAutor;
  d.CNPJCPF = cnpjcpf;
  d.ultNSU = ultNSU;
  d.NSU = nsu;
  d.chCTe = chave;
  const bool ok = d.Executar();
  if (!ok) componente.GerarException(d.Msg());
  return ok;
}

}  // namespace

bool TRUViCTe::DistribuicaoDFe(int cUFAutor, const std::string& cnpjcpf, const std::string& ultNSU,
                               const std::string& nsu, const std::string& chCTe) {
  if (!chCTe.empty())
    GerarException("Aguardando a SEFAZ implementar consulta pela chave, já existente para a NF-e.");
  return Distribuir(*this, cUFAutor, cnpjcpf, ultNSU, nsu, "");
}

bool TRUViCTe::DistribuicaoDFePorUltNSU(int cUFAutor, const std::string& cnpjcpf,
                                        const std::string& ultNSU) {
  return Distribuir(*this, cUFAutor, cnpjcpf, ultNSU, "", "");
}

bool TRUViCTe::DistribuicaoDFePorNSU(int cUFAutor, const std::string& cnpjcpf, const std::string& nsu) {
  return Distribuir(*this, cUFAutor, cnpjcpf, "", nsu, "");
}

bool TRUViCTe::DistribuicaoDFePorChaveCTe(int, const std::string&, const std::string&) {
  GerarException("Aguardando a SEFAZ implementar esse recurso já existente para a NF-e.");
  return false;
}

// --- Mail and printing ----------------------------------------------------------------------

void TRUViCTe::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                           const rtl::TStringList* sMensagem, const rtl::TStringList* sCC,
                           const rtl::TStringList* anexos, rtl::TStream* streamCTe,
                           const std::string& nomeArq, const rtl::TStringList* sReplyTo,
                           const rtl::TStringList* sBCC) {
  SetStatus(stCTeEmail);
  try {
    dfe::TRUViDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, anexos, streamCTe, nomeArq, sReplyTo, sBCC);
  } catch (...) {
    SetStatus(stCTeIdle);
    throw;
  }
  SetStatus(stCTeIdle);
}

bool TRUViCTe::GravarStream(rtl::TStream& stream) {
  if (eventoCTe_->XmlEnvio().empty()) eventoCTe_->GerarXml();
  stream.SetSize(0);
  stream.WriteBuffer(eventoCTe_->XmlEnvio().data(), static_cast<int64_t>(eventoCTe_->XmlEnvio().size()));
  return true;
}

void TRUViCTe::EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto,
                                 const rtl::TStringList* sMensagem, const rtl::TStringList* sCC,
                                 const rtl::TStringList* anexos, const rtl::TStringList* sReplyTo) {
  TRUViCTeDACTEClass& dacte = ExigirDACTE();
  rtl::TStringList arquivos;
  if (anexos != nullptr) arquivos.Assign(*anexos);
  rtl::TMemoryStream stream;
  GravarStream(stream);
  dacte.ImprimirEVENTOPDF(static_cast<const TCTe*>(nullptr));
  arquivos.Add(dacte.ArquivoPDF());
  std::string nome;
  if (eventoCTe_->Evento().Count() > 0)
    nome = dfe::ChaveSemPrefixo(eventoCTe_->Evento().Items(0).InfEvento.Id) + "-procEventoCTe.xml";
  EnviarEmail(sPara, sAssunto, sMensagem, sCC, &arquivos, &stream, nome, sReplyTo, nullptr);
}

void TRUViCTe::ImprimirEvento() { ExigirDACTE().ImprimirEVENTO(static_cast<const TCTe*>(nullptr)); }
void TRUViCTe::ImprimirEventoPDF() { ExigirDACTE().ImprimirEVENTOPDF(static_cast<const TCTe*>(nullptr)); }
void TRUViCTe::ImprimirInutilizacao() { ExigirDACTE().ImprimirINUTILIZACAO(static_cast<const TCTe*>(nullptr)); }
void TRUViCTe::ImprimirInutilizacaoPDF() { ExigirDACTE().ImprimirINUTILIZACAOPDF(static_cast<const TCTe*>(nullptr)); }

}  // namespace cte
