#include "fiscal/mdfe/manifestos.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/core/lib_xml2_ext.h"
#include "fiscal/core/ws_textos.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/core/xml_entrada.h"
#include "fiscal/mdfe/ini/mdfe_ini.h"
#include "fiscal/mdfe/mdfe.h"
#include "fiscal/mdfe/mdfe_configuracoes.h"
#include "fiscal/mdfe/mdfe_exception.h"
#include "fiscal/mdfe/mdfe_validar_regras.h"
#include "fiscal/mdfe/model/mdfe.h"
#include "fiscal/mdfe/xml/mdfe_xml_reader.h"
#include "fiscal/mdfe/xml/mdfe_xml_writer.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"

namespace mdfe {

namespace {

constexpr const char* kDeclaracaoUTF8Manifestos = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
constexpr const char* kQuebraManifestos = "\r\n";

// The wrapper the piece begins with, or "" for a bare manifest.
std::string EnvoltorioInicial(std::string_view texto) {
  for (const char* tag : {"mdfeProc", "MDFeProc", "procMDFe"})
    if (dfe::InicioDeTag(texto, tag) == 0) return tag;
  return "";
}

// Whether a manifest, bare or wrapped, begins anywhere in the text.
bool ComecaManifesto(std::string_view texto) {
  for (const char* tag : {"MDFe", "mdfeProc", "MDFeProc", "procMDFe"})
    if (dfe::InicioDeTag(texto, tag) != std::string_view::npos) return true;
  return false;
}

}  // namespace

// --- TManifesto ---------------------------------------------------------------------------

TManifesto::TManifesto(TManifestos& lista)
    : lista_(lista),
      mdfe_(std::make_unique<TMDFe>()),
      writer_(std::make_unique<TMDFeXmlWriter>(*mdfe_)),
      reader_(std::make_unique<TMDFeXmlReader>(mdfe_.get())),
      iniReader_(std::make_unique<TMDFeIniReader>(*mdfe_)),
      iniWriter_(std::make_unique<TMDFeIniWriter>(*mdfe_)) {
  const TConfiguracoesMDFe& conf = Configuracoes();
  TIde& ide = mdfe_->Ide;
  ide.verProc = "RUViMDFe";
  ide.modelo = "58";
  mdfe_->infMDFe.versao = VersaoMDFeToDbl(conf.Geral().VersaoDF());
  ide.tpAmb = conf.WebServices().Ambiente();
  ide.tpEmis = conf.Geral().FormaEmissao();
}

TManifesto::~TManifesto() = default;

TRUViMDFe& TManifesto::Componente() const { return lista_.RUViMDFe(); }
TConfiguracoesMDFe& TManifesto::Configuracoes() const { return lista_.Configuracoes(); }

TRUViMDFeDAMDFeClass& TManifesto::ExigirDAMDFE() const {
  TRUViMDFeDAMDFeClass* damdfe = Componente().DAMDFE();
  if (damdfe == nullptr) throw ERUViMDFeException("Componente DAMDFE não associado.");
  return *damdfe;
}

void TManifesto::SetXMLOriginal(const std::string& valor) {
  std::string texto = dfe::TextoXmlDeEntrada(valor);
  xmlOriginal_ =
      dfe::ws::DeclaraUTF8(texto) ? std::move(texto) : kDeclaracaoUTF8Manifestos + texto;
  xmlAssinado_ = dfe::ContemAssinatura(xmlOriginal_) ? xmlOriginal_ : "";
}

const std::string& TManifesto::XMLAssinado() {
  if (xmlAssinado_.empty()) Assinar();
  return xmlAssinado_;
}

int TManifesto::cStat() const { return mdfe_->procMDFe.cStat; }
std::string TManifesto::Msg() const { return mdfe_->procMDFe.xMotivo; }
bool TManifesto::Confirmado() const { return TRUViMDFe::cStatConfirmado(cStat()); }
bool TManifesto::Processado() const { return TRUViMDFe::cStatProcessado(cStat()); }
bool TManifesto::Cancelado() const { return TRUViMDFe::cStatCancelado(cStat()); }
std::string TManifesto::NumID() const { return rtl::Trim(dfe::ChaveSemPrefixo(mdfe_->infMDFe.Id)); }

bool TManifesto::LerXML(const std::string& xml) {
  SetXMLOriginal(xml);
  reader_->SetArquivo(xmlOriginal_);
  reader_->LerXml();
  return true;
}

std::string TManifesto::GerarXML() {
  const TConfiguracoesMDFe& conf = Configuracoes();
  const std::string idAnterior = mdfe_->infMDFe.Id;
  TMDFeXmlWriterOptions& o = writer_->Opcoes();
  o.FormatoAlerta = conf.Geral().FormatoAlerta();
  o.RetirarAcentos = conf.Geral().RetirarAcentos();
  o.RetirarEspacos = conf.Geral().RetirarEspacos();
  o.IdentarXML = conf.Geral().IdentarXML();
  o.QuebraLinha = conf.WebServices().QuebradeLinha();
  o.NormatizarMunicipios = conf.Arquivos().NormatizarMunicipios();
  o.PathArquivoMunicipios = conf.Arquivos().PathArquivoMunicipios();
  writer_->SetTimeZoneConf(conf.WebServices().TimeZoneConf());
  writer_->SetIdCSRT(conf.RespTec().IdCSRT());
  writer_->SetCSRT(conf.RespTec().CSRT());

  writer_->GerarXml();
  SetXMLOriginal(writer_->Document().Xml());

  if (!nomeArq_.empty() && mdfe_->infMDFe.Id != idAnterior)
    nomeArq_ = CalcularNomeArquivoCompleto("", rtl::ExtractFilePath(nomeArq_));
  alertas_.clear();
  for (const std::string& alerta : writer_->ListaDeAlertas()) alertas_ += alerta + kQuebraManifestos;
  return xmlOriginal_;
}

std::string TManifesto::GerarMDFeIni() { return iniWriter_->GravarIni(); }

bool TManifesto::LerArqIni(const std::string& ini) {
  const TConfiguracoesMDFe& conf = Configuracoes();
  iniReader_->VersaoDF = conf.Geral().VersaoDF();
  iniReader_->Ambiente = rtl::StrToIntDef(dfe::TipoAmbienteToStr(conf.WebServices().Ambiente()), 0);
  iniReader_->tpEmis = conf.Geral().FormaEmissaoCodigo();
  iniReader_->LerIni(ini);
  GerarXML();
  return true;
}

void TManifesto::Assinar() {
  TRUViMDFe& componente = Componente();
  dfe::TDFeSSL& ssl = componente.SSL();
  if (!ssl.AntesDeAssinar()) ssl.ValidarCNPJCertificado(mdfe_->emit.CNPJCPF);

  GerarXML();
  xmlAssinado_ = ssl.Assinar(xmlOriginal_, "MDFe", "infMDFe");
  xmlOriginal_ = xmlAssinado_;

  dfe::TRUViXmlDocument doc;
  doc.LoadFromXml(xmlAssinado_);
  const dfe::TRUViXmlNode* raiz = doc.Root();
  // A manifest already protocolled has mdfeProc as root and the MDFe under it.
  if (raiz != nullptr && raiz->LocalName() != "MDFe") raiz = raiz->Childrens().FindAnyNs("MDFe");
  if (raiz != nullptr)
    if (const dfe::TRUViXmlNode* sig = raiz->Childrens().FindAnyNs("Signature"))
      dfe::LerAssinatura(sig, mdfe_->signature);

  mdfe_->infMDFeSupl.qrCodMDFe = componente.GetURLQRCode(*mdfe_);
  // The writer puts infMDFeSupl after infMDFe and the Signature from the values read back, so
  // the new text carries the same, still valid, signature.
  GerarXML();

  const TArquivosConfMDFe& arquivos = Configuracoes().Arquivos();
  if (arquivos.Salvar() && !arquivos.SalvarApenasMDFeProcessados())
    componente.Gravar(nomeArq_.empty() ? CalcularNomeArquivoCompleto() : nomeArq_, xmlAssinado_);
}

std::string TManifesto::ElementoMDFe() const {
  const std::string& xml = xmlAssinado_.empty() ? xmlOriginal_ : xmlAssinado_;
  return dfe::IsolarElementoComNamespace(xml, "MDFe", kNamespaceMDFe);
}

void TManifesto::FalhaValidacao(const std::string& prefixo, const std::string& mensagem) {
  erroValidacao_ = prefixo + rtl::IntToStr(mdfe_->Ide.nMDF) + kQuebraManifestos + alertas_;
  erroValidacaoCompleto_ = erroValidacao_ + kQuebraManifestos + mensagem;
  throw ERUViMDFeException(Configuracoes().Geral().ExibirErroSchema() ? erroValidacaoCompleto_
                                                                       : erroValidacao_);
}

void TManifesto::Validar() {
  erroValidacao_.clear();
  erroValidacaoCompleto_.clear();
  const std::string& xml = xmlAssinado_.empty() ? xmlOriginal_ : xmlAssinado_;
  TRUViMDFe& componente = Componente();
  dfe::TDFeSSL& ssl = componente.SSL();
  const double versao = mdfe_->infMDFe.versao;

  const TSchemaMDFe schemaModal = TRUViMDFe::IdentificaSchemaModal(xml);
  const char* tag = schemaModal == schmdfeModalAereo        ? "aereo"
                    : schemaModal == schmdfeModalAquaviario  ? "aquav"
                    : schemaModal == schmdfeModalFerroviario ? "ferrov"
                                                             : "rodo";
  const std::string abre = std::string("<") + tag + ">";
  const std::string fecha = std::string("</") + tag + ">";
  std::string conteudo;
  const std::size_t p = xml.find(abre);
  const std::size_t q = p == std::string::npos ? p : xml.find(fecha, p);
  if (q != std::string::npos) conteudo = rtl::Trim(xml.substr(p + abre.size(), q - p - abre.size()));
  const std::string modal = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" ?><") + tag +
                            " xmlns=\"" + kNamespaceMDFe + "\">" + conteudo + fecha;

  const std::string elemento = ElementoMDFe();
  if (elemento.empty()) FalhaValidacao("Falha na validação dos dados do Manifesto: ",
                                       "MDFe não encontrada no XML");
  std::string mensagem;
  if (!ssl.Validar(modal, componente.GerarNomeArqSchemaModal(xml, versao), mensagem))
    FalhaValidacao("Falha na validação do Modal do Manifesto: ", mensagem);
  mensagem.clear();
  if (!ssl.Validar(elemento, componente.GerarNomeArqSchema(LayMDFeRecepcao, versao), mensagem))
    FalhaValidacao("Falha na validação dos dados do Manifesto: ", mensagem);
}

bool TManifesto::VerificarAssinatura() {
  const std::string elemento =
      dfe::IsolarElementoComNamespace(XMLAssinado(), "MDFe", kNamespaceMDFe);
  std::string mensagem;
  bool valida = false;
  if (elemento.empty())
    mensagem = "MDFe não encontrada no XML";
  else
    valida = Componente().SSL().VerificarAssinatura(elemento, mensagem, "infMDFe");
  if (!valida)
    erroValidacao_ = "Falha na validação da assinatura do Manifesto: " +
                     rtl::IntToStr(mdfe_->Ide.nMDF) + kQuebraManifestos + mensagem;
  return valida;
}

bool TManifesto::ValidarRegrasdeNegocios() {
  const TConfiguracoesMDFe& conf = Configuracoes();
  const rtl::TDateTime agora = dfe::DataHoraAtualFusoConfigurado(conf.WebServices());
  TMDFeValidarRegras regras(*mdfe_);
  regras.VersaoDF = conf.Geral().VersaoDF();
  regras.Ambiente = conf.WebServices().Ambiente();
  regras.tpEmis = conf.Geral().FormaEmissaoCodigo();
  regras.CodigoUF = conf.WebServices().UFCodigo();
  regras.UF = conf.WebServices().UF();
  const bool ok = regras.Validar(agora);
  erroRegrasdeNegocios_ = regras.Erros();
  return ok;
}

bool TManifesto::GravarXML(const std::string& nomeArquivo, const std::string& pathArquivo) {
  if (xmlOriginal_.empty()) GerarXML();
  nomeArq_ = CalcularNomeArquivoCompleto(nomeArquivo, pathArquivo);
  return Componente().Gravar(nomeArq_, xmlOriginal_);
}

bool TManifesto::GravarStream(rtl::TStream& stream) {
  if (xmlOriginal_.empty()) GerarXML();
  stream.SetSize(0);
  stream.WriteString(xmlOriginal_);
  return true;
}

std::string TManifesto::CalcularNomeArquivoCompleto(const std::string& nomeArquivo,
                                                    const std::string& pathArquivo) {
  std::string nome = nomeArquivo;
  if (nome.empty()) {
    const std::string id = NumID();
    if (id.empty()) throw ERUViMDFeException("ID Inválido. Impossível Salvar XML");
    nome = id + "-mdfe.xml";
  }
  if (!rtl::ExtractFilePath(nome).empty()) return nome;
  std::string pasta = pathArquivo;
  if (pasta.empty()) {
    TArquivosConfMDFe& arquivos = Configuracoes().Arquivos();
    const rtl::TDateTime data = arquivos.EmissaoPathMDFe() ? mdfe_->Ide.dhEmi : rtl::Now();
    pasta = arquivos.GetPathMDFe(data, mdfe_->emit.CNPJCPF, mdfe_->emit.IE);
  }
  if (!pasta.empty()) pasta = rtl::IncludeTrailingPathDelimiter(pasta);
  return pasta + nome;
}

void TManifesto::Imprimir() { ExigirDAMDFE().ImprimirDAMDFe(mdfe_.get()); }
void TManifesto::ImprimirPDF() { ExigirDAMDFE().ImprimirDAMDFePDF(mdfe_.get()); }
bool TManifesto::ImprimirPDF(rtl::TStream& stream) {
  TRUViMDFeDAMDFeClass& damdfe = ExigirDAMDFE();
  stream.SetSize(0);
  damdfe.ImprimirDAMDFePDF(stream, mdfe_.get());
  return true;
}

void TManifesto::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                             const rtl::TStringList* sMensagem, bool enviaPDF,
                             const rtl::TStringList* sCC, const rtl::TStringList* anexos,
                             const rtl::TStringList* sReplyTo, bool manterPDFSalvo,
                             const rtl::TStringList* sBCC) {
  TRUViMDFe& componente = Componente();
  if (componente.MAIL() == nullptr) throw ERUViMDFeException("Componente ZORiDudi não associado");
  rtl::TStringList anexosEnvio;
  if (anexos != nullptr) anexosEnvio.Assign(*anexos);
  rtl::TMemoryStream xml;
  GravarStream(xml);
  std::string pdf;
  if (enviaPDF && componente.DAMDFE() != nullptr) {
    TRUViMDFeDAMDFeClass& damdfe = *componente.DAMDFE();
    damdfe.ImprimirDAMDFePDF(mdfe_.get());
    // The file the DAMDFE wrote: NomeDocumento or its folder rule may name it otherwise.
    pdf = damdfe.ArquivoPDF();
    if (!pdf.empty()) anexosEnvio.Add(pdf);
  }
  try {
    componente.EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexosEnvio, &xml,
                           NumID() + "-mdfe.xml", sReplyTo, sBCC);
  } catch (...) {
    if (!pdf.empty() && !manterPDFSalvo) rtl::DeleteFile(pdf);
    throw;
  }
  if (!pdf.empty() && !manterPDFSalvo) rtl::DeleteFile(pdf);
}

// --- TManifestos --------------------------------------------------------------------------

namespace {

TRUViMDFe& ExigirOwner(TRUViMDFe* owner) {
  if (owner == nullptr) throw ERUViMDFeException("AOwner deve ser do tipo TRUViMDFe");
  return *owner;
}

}  // namespace

TManifestos::TManifestos(TRUViMDFe* owner) : owner_(ExigirOwner(owner)) {}
TManifestos::~TManifestos() = default;

TConfiguracoesMDFe& TManifestos::Configuracoes() const { return owner_.Configuracoes(); }

TManifesto& TManifestos::Add() {
  itens_.push_back(std::make_unique<TManifesto>(*this));
  return *itens_.back();
}

TManifesto& TManifestos::Insert(int index) {
  if (index < 0 || index > Count()) throw rtl::EArgumentOutOfRangeException();
  auto it = itens_.insert(itens_.begin() + index, std::make_unique<TManifesto>(*this));
  return **it;
}

TManifesto& TManifestos::Items(int index) const {
  if (index < 0 || index >= Count()) throw rtl::EArgumentOutOfRangeException();
  return *itens_[static_cast<std::size_t>(index)];
}

void TManifestos::Delete(int index) {
  Items(index);
  itens_.erase(itens_.begin() + index);
}

TManifesto& TManifestos::AdicionarLendo(const std::string& texto, bool gerarMDFe) {
  TManifesto& m = Add();
  try {
    m.LerXML(texto);
    if (gerarMDFe) {
      // The regenerated text feeds the model, its key and the alerts; the stored text stays
      // the one loaded, whose signature the regeneration need not reproduce byte for byte.
      const std::string original = m.xmlOriginal_;
      const std::string assinado = m.xmlAssinado_;
      m.GerarXML();
      m.xmlOriginal_ = original;
      m.xmlAssinado_ = assinado;
    }
  } catch (...) {
    // A half-read manifest would pass for a loaded one.
    itens_.pop_back();
    throw;
  }
  return m;
}

bool TManifestos::LoadFromString(const std::string& xml, bool gerarMDFe) {
  const std::string utf8 = dfe::TextoXmlDeEntrada(xml);
  std::string_view texto = rtl::TrimView(dfe::SemDeclaracaoXml(utf8));

  // Each manifest is cut from where the last one ended.
  for (std::size_t fimMDFe = texto.find("</MDFe>"); fimMDFe != std::string_view::npos;
       fimMDFe = texto.find("</MDFe>")) {
    const std::string envoltorio = EnvoltorioInicial(texto);
    std::size_t corte = fimMDFe + 7;
    if (!envoltorio.empty()) {
      const std::string fecha = "</" + envoltorio + ">";
      const std::size_t fim = texto.find(fecha);
      if (fim != std::string_view::npos) corte = fim + fecha.size();
    }
    const std::string peca(texto.substr(0, corte));
    texto = rtl::TrimView(texto.substr(corte));
    AdicionarLendo(peca, gerarMDFe);
  }
  // A manifest begun and never ended is a damaged one, refused with the parser's reason,
  // never taken for a text without manifests.
  if (ComecaManifesto(texto)) AdicionarLendo(std::string(texto), gerarMDFe);
  return Count() > 0;
}

bool TManifestos::LoadFromStream(rtl::TStream& stream, bool gerarMDFe) {
  stream.SetPosition(0);
  dfe::VerificarTamanhoXml(static_cast<std::size_t>(std::max<int64_t>(stream.Size(), 0)));
  return LoadFromString(stream.ReadAll(), gerarMDFe);
}

bool TManifestos::LoadFromFile(const std::string& caminhoArquivo, bool gerarMDFe) {
  const std::string bytes = dfe::BytesXmlDoArquivo(caminhoArquivo);
  const int antes = Count();
  if (!LoadFromString(bytes, gerarMDFe)) return false;
  for (int i = antes; i < Count(); ++i) Items(i).SetNomeArq(caminhoArquivo);
  return true;
}

bool TManifestos::LoadFromIni(const std::string& ini) {
  TManifesto& m = Add();
  try {
    m.LerArqIni(ini);
  } catch (...) {
    itens_.pop_back();
    throw;
  }
  return Count() > 0;
}

void TManifestos::GerarMDFe() {
  for (const auto& m : itens_) m->GerarXML();
}

void TManifestos::Assinar() {
  for (const auto& m : itens_) m->Assinar();
}

void TManifestos::Validar() {
  for (const auto& m : itens_) m->Validar();
}

bool TManifestos::VerificarAssinatura(std::string& erros) {
  erros.clear();
  if (itens_.empty()) {
    erros = "Nenhum MDFe carregado";
    return false;
  }
  bool ok = true;
  for (const auto& m : itens_)
    if (!m->VerificarAssinatura()) {
      erros += m->ErroValidacao() + kQuebraManifestos;
      ok = false;
    }
  return ok;
}

bool TManifestos::ValidarRegrasdeNegocios(std::string& erros) {
  erros.clear();
  bool ok = true;
  for (const auto& m : itens_)
    if (!m->ValidarRegrasdeNegocios()) {
      erros += m->ErroRegrasdeNegocios() + kQuebraManifestos;
      ok = false;
    }
  return ok;
}

std::string TManifestos::GerarIni() { return itens_.empty() ? "" : itens_[0]->GerarMDFeIni(); }

bool TManifestos::GravarXML(const std::string& pathNomeArquivo) {
  const std::string pasta = rtl::ExtractFilePath(pathNomeArquivo);
  // One name for several manifests would leave only the last one on disk.
  const std::string nome = itens_.size() > 1 ? "" : rtl::ExtractFileName(pathNomeArquivo);
  for (const auto& m : itens_)
    if (!m->GravarXML(nome, pasta)) return false;
  return true;
}

namespace {

TRUViMDFeDAMDFeClass& ExigirDAMDFE(TRUViMDFe& componente) {
  if (componente.DAMDFE() == nullptr) throw ERUViMDFeException("Componente DAMDFE não associado.");
  return *componente.DAMDFE();
}

}  // namespace

void TManifestos::Imprimir() { ExigirDAMDFE(owner_).ImprimirDAMDFe(nullptr); }
void TManifestos::ImprimirPDF() { ExigirDAMDFE(owner_).ImprimirDAMDFePDF(nullptr); }
void TManifestos::ImprimirPDF(rtl::TStream& stream) {
  ExigirDAMDFE(owner_).ImprimirDAMDFePDF(stream, nullptr);
}

}  // namespace mdfe
