#include "fiscal/cte/cte_conhecimentos.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string_view>

#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/core/leitor.h"
#include "fiscal/core/lib_xml2_ext.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/cte/cte.h"
#include "fiscal/cte/cte_configuracoes.h"
#include "fiscal/cte/ini/cte_ini_reader.h"
#include "fiscal/cte/ini/cte_ini_writer.h"
#include "fiscal/cte/model/cte.h"
#include "fiscal/cte/xml/cte_xml_reader.h"
#include "fiscal/cte/xml/cte_xml_writer.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"

namespace cte {

namespace {

constexpr const char* kDeclaracaoUTF8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
constexpr const char* kQuebra = "\r\n";

bool DeclaraUTF8(const std::string& texto) {
  const std::string inicio = rtl::LowerCase(texto.substr(0, 50));
  const size_t p = inicio.find("encoding");
  return p != std::string::npos && inicio.find("utf-8", p) != std::string::npos;
}

std::string SemDeclaracao(const std::string& texto) {
  const size_t inicio = texto.find_first_not_of(" \t\r\n");
  if (inicio == std::string::npos || texto.compare(inicio, 5, "<?xml") != 0) return texto;
  const size_t fim = texto.find("?>", inicio);
  if (fim == std::string::npos) return texto;
  return texto.substr(0, inicio) + texto.substr(fim + 2);
}

// The signed text from its Signature element on (the whole text when it has none): the
// signature's values are read there, not from a document text that could hold their names.
std::string DaAssinatura(const std::string& texto) {
  for (std::size_t p = texto.find("<Signature"); p != std::string::npos;
       p = texto.find("<Signature", p + 1)) {
    const std::size_t depois = p + 10;
    if (depois < texto.size() && (texto[depois] == ' ' || texto[depois] == '>'))
      return texto.substr(p);
  }
  return texto;
}

// The child element `nome` of `no`, or null.
const dfe::TRUViXmlNode* FilhoConhecimentos(const dfe::TRUViXmlNode* no, std::string_view nome) {
  return no != nullptr ? no->Childrens().Find(nome) : nullptr;
}

// The values of the Signature in the writer's tree when that tree is the one signed (its
// SignatureValue is the signed text's): read there, the text is not scanned again.
bool LerAssinaturaDaArvore(const dfe::TRUViXmlDocument& doc, const std::string& assinado,
                           dfe::TSignature& s) {
  const dfe::TRUViXmlNode* assinatura = FilhoConhecimentos(doc.Root(), "Signature");
  const dfe::TRUViXmlNode* valor = FilhoConhecimentos(assinatura, "SignatureValue");
  const dfe::TRUViXmlNode* referencia = FilhoConhecimentos(FilhoConhecimentos(assinatura, "SignedInfo"), "Reference");
  const dfe::TRUViXmlNode* digest = FilhoConhecimentos(referencia, "DigestValue");
  const dfe::TRUViXmlNode* certificado =
      FilhoConhecimentos(FilhoConhecimentos(FilhoConhecimentos(assinatura, "KeyInfo"), "X509Data"), "X509Certificate");
  if (valor == nullptr || digest == nullptr || certificado == nullptr) return false;
  const dfe::TRUViXmlAttribute* atributo = referencia->Attributes().Items("URI");
  std::string uri = atributo != nullptr ? atributo->Content() : std::string();
  std::string assinaturaValor = valor->Content();
  if (uri.empty() || assinaturaValor.empty()) return false;
  // The mark is long: searched by skips of its length, not character by character.
  const std::string marca = "<SignatureValue>" + assinaturaValor + "</SignatureValue>";
  if (std::search(assinado.begin(), assinado.end(),
                  std::boyer_moore_horspool_searcher(marca.begin(), marca.end())) ==
      assinado.end())
    return false;
  s.URI = std::move(uri);
  s.DigestValue = digest->Content();
  s.SignatureValue = std::move(assinaturaValor);
  s.X509Certificate = certificado->Content();
  return true;
}

const char* TagDoModelo(TModeloCTe m) {
  switch (m) {
    case moGTVe: return "GTVe";
    case moCTeOS: return "CTeOS";
    case moCTeSimp: return "CTeSimp";
    default: return "CTe";
  }
}

TLayOutCTe LayoutDoModelo(TModeloCTe m) {
  switch (m) {
    case moGTVe: return LayCTeRecepcaoGTVe;
    case moCTeOS: return LayCTeRecepcaoOS;
    case moCTeSimp: return LayCTeRecepcaoSimp;
    default: return LayCTeRecepcao;
  }
}

std::string TextoConhecimentos(const dfe::TConteudoCampo& v) {
  const std::string* s = std::get_if<std::string>(&v);
  return s != nullptr ? *s : std::string();
}

}  // namespace

// --- Conhecimento -----------------------------------------------------------------------------

Conhecimento::Conhecimento(TConhecimentos& lista) : lista_(lista), cte_(std::make_unique<TCTe>()) {
  writer_ = std::make_unique<TCTeXmlWriter>(*cte_);
  reader_ = std::make_unique<TCTeXmlReader>(cte_.get());
  iniReader_ = std::make_unique<TCTeIniReader>(*cte_);
  iniWriter_ = std::make_unique<TCTeIniWriter>(*cte_);
  const TConfiguracoesCTe& c = Configuracoes();
  TCTe& m = *cte_;
  m.ide.tpCTe = tcNormal;
  m.ide.verProc = "RUViCTe";
  m.ide.indGlobalizado = dfe::tiNao;
  m.infCTeNorm.infCteSub.indAlteraToma = dfe::tiNao;
  m.ide.modelo = c.Geral().ModeloDFCodigo();
  m.infCTe.versao = VersaoCTeToDbl(c.Geral().VersaoDF());
  m.ide.tpAmb = c.WebServices().Ambiente();
  m.ide.tpEmis = c.Geral().FormaEmissao();
  if (const TRUViCTeDACTEClass* d = Componente().DACTE()) m.ide.tpImp = d->TipoDACTE;
}

Conhecimento::~Conhecimento() = default;

TRUViCTe& Conhecimento::Componente() const { return lista_.RUViCTe(); }
TConfiguracoesCTe& Conhecimento::Configuracoes() const { return lista_.RUViCTe().Configuracoes(); }

void Conhecimento::SetXMLOriginal(const std::string& valor) {
  if (valor.empty()) {
    xmlOriginal_.clear();
    xmlAssinado_.clear();
    return;
  }
  xmlOriginal_ = DeclaraUTF8(valor) ? valor
                                    : std::string(kDeclaracaoUTF8) + rtl::DecodeAnsiFallback(SemDeclaracao(valor));
  if (dfe::ContemAssinatura(xmlOriginal_))
    xmlAssinado_ = xmlOriginal_;
  else
    xmlAssinado_.clear();
}

const std::string& Conhecimento::XMLAssinado() {
  if (xmlAssinado_.empty()) Assinar();
  return xmlAssinado_;
}

int Conhecimento::cStat() const { return cte_->procCTe.cStat; }
std::string Conhecimento::Msg() const { return cte_->procCTe.xMotivo; }
bool Conhecimento::Confirmado() const { return TRUViCTe::cStatConfirmado(cStat()); }
bool Conhecimento::Processado() const { return TRUViCTe::cStatProcessado(cStat()); }
bool Conhecimento::Cancelado() const { return TRUViCTe::cStatCancelado(cStat()); }
std::string Conhecimento::NumID() const { return rtl::Trim(dfe::ChaveSemPrefixo(cte_->infCTe.Id)); }

std::string Conhecimento::GerarXML() { return GerarXML(false); }

std::string Conhecimento::GerarXML(bool manterArvore, bool comTexto) {
  const TConfiguracoesCTe& conf = Configuracoes();
  const std::string idAnterior = cte_->infCTe.Id;
  TCTeXmlWriterOptions& o = writer_->Opcoes();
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
  Publicar(idAnterior, manterArvore, comTexto);
  return xmlOriginal_;
}

void Conhecimento::Publicar(const std::string& idAnterior, bool manterArvore, bool comTexto) {
  if (comTexto) {
    // The writer's text is UTF-8 (the document layer stores nothing else) without
    // declaration: it takes the declaration without being checked and decoded again.
    const std::string xml = writer_->Document().Xml();
    if (xml.empty() || xml.front() != '<' || xml.compare(0, 5, "<?xml") == 0) {
      SetXMLOriginal(xml);
    } else {
      xmlOriginal_ = kDeclaracaoUTF8;
      xmlOriginal_ += xml;
      if (dfe::ContemAssinatura(xml))
        xmlAssinado_ = xmlOriginal_;
      else
        xmlAssinado_.clear();
    }
  }
  if (!manterArvore) writer_->Document().Clear();
  if (!nomeArq_.empty() && cte_->infCTe.Id != idAnterior)
    nomeArq_ = CalcularNomeArquivoCompleto("", rtl::ExtractFilePath(nomeArq_));
  alertas_.clear();
  for (const std::string& a : writer_->ListaDeAlertas()) alertas_ += a + kQuebra;
}

bool Conhecimento::LerXML(const std::string& xml) {
  dfe::VerificarTamanhoXml(xml.size());
  SetXMLOriginal(xml);
  reader_->SetArquivo(xmlOriginal_);
  reader_->LerXml();
  return true;
}

bool Conhecimento::LerArqIni(const std::string& ini) {
  TConfiguracoesCTe& conf = Configuracoes();
  iniReader_->SetVersaoDF(conf.Geral().VersaoDF());
  iniReader_->SetAmbiente(conf.WebServices().AmbienteCodigo());
  iniReader_->SettpEmis(conf.Geral().FormaEmissaoCodigo());
  iniReader_->LerIni(ini);
  switch (cte_->ide.modelo) {
    case 57:
      conf.Geral().SetModeloDF(cte_->ide.tpCTe == tcCTeSimp || cte_->ide.tpCTe == tcSubstCTeSimpl ? moCTeSimp
                                                                                                   : moCTe);
      break;
    case 64: conf.Geral().SetModeloDF(moGTVe); break;
    case 67: conf.Geral().SetModeloDF(moCTeOS); break;
    default: break;
  }
  GerarXML();
  return true;
}

std::string Conhecimento::GerarCTeIni() { return iniWriter_->GravarIni(); }

void Conhecimento::Assinar() {
  TRUViCTe& componente = Componente();
  dfe::TDFeSSL& ssl = componente.SSL();
  if (!ssl.AntesDeAssinar()) ssl.ValidarCNPJCertificado(cte_->emit.CNPJ);
  // The tree GerarXML keeps is signed where it stands: the bytes of signing its text with the
  // UTF-8 declaration, without writing that text first or parsing it again.
  GerarXML(true, false);
  struct TLiberaArvore {
    TCTeXmlWriter& w;
    ~TLiberaArvore() { w.Document().Clear(); }
  } libera{*writer_};
  const std::string documento = TagDoModelo(Configuracoes().Geral().ModeloDF());
  try {
    xmlAssinado_ = ssl.AssinarDocumento(writer_->Document(), documento, "infCte", kDeclaracaoUTF8);
  } catch (...) {
    // A signing that fails leaves the unsigned text, as written, and its cause goes on.
    GerarXML();
    throw;
  }
  xmlOriginal_ = xmlAssinado_;

  dfe::TSignature& s = cte_->signature;
  const bool daArvore = LerAssinaturaDaArvore(writer_->Document(), xmlAssinado_, s);
  if (!daArvore) {
    dfe::TLeitor leitor;
    leitor.SetGrupo(DaAssinatura(xmlAssinado_));
    const std::string uri = leitor.rAtributo("Reference URI=");
    if (!uri.empty()) {
      s.URI = uri;
      s.DigestValue = TextoConhecimentos(leitor.rCampo(dfe::tcStr, "DigestValue"));
      s.SignatureValue = TextoConhecimentos(leitor.rCampo(dfe::tcStr, "SignatureValue"));
      s.X509Certificate = TextoConhecimentos(leitor.rCampo(dfe::tcStr, "X509Certificate"));
    }
  }
  cte_->infCTeSupl.qrCodCTe = componente.GetURLQRCode(*cte_);
  // The writer puts infCTeSupl and the Signature back from the values read: the new text
  // carries the same, still valid, signature. When the signed text is the tree's, infCte's
  // text stays as signed and only what follows it is written again; otherwise the whole
  // document is.
  const std::size_t fim =
      daArvore ? writer_->ReescreverFimDoTexto(xmlAssinado_) : std::string::npos;
  if (fim != std::string::npos) {
    xmlOriginal_ = xmlAssinado_;
    // infCte holds no Signature: only what was written again can.
    if (!dfe::ContemAssinatura(std::string_view(xmlAssinado_).substr(fim))) xmlAssinado_.clear();
    Publicar(cte_->infCTe.Id, false, false);
  } else {
    GerarXML();
  }

  const TArquivosConfCTe& arquivos = Configuracoes().Arquivos();
  if (arquivos.Salvar() && !arquivos.SalvarApenasCTeProcessados())
    componente.Gravar(nomeArq_.empty() ? CalcularNomeArquivoCompleto() : nomeArq_, xmlAssinado_);
}

TModeloCTe Conhecimento::ModeloDoDocumento() const {
  bool ok = false;
  TModeloCTe m = StrToModeloCTe(ok, rtl::IntToStr(cte_->ide.modelo));
  if (!ok) m = moCTe;
  if (cte_->ide.tpCTe == tcCTeSimp || cte_->ide.tpCTe == tcSubstCTeSimpl) m = moCTeSimp;
  return m;
}

std::string Conhecimento::ElementoDoDocumento(const std::string& xml, std::string& tag) const {
  tag = TagDoModelo(ModeloDoDocumento());
  return dfe::IsolarElementoComNamespace(xml, tag, kNamespaceCTe);
}

void Conhecimento::Validar() {
  erroValidacao_.clear();
  erroValidacaoCompleto_.clear();
  TRUViCTe& componente = Componente();
  const std::string& xml = xmlAssinado_.empty() ? xmlOriginal_ : xmlAssinado_;
  const TIde& ide = cte_->ide;
  const bool exibirCompleto = Configuracoes().Geral().ExibirErroSchema();
  auto falhar = [&](const std::string& titulo, const std::string& mensagem) {
    erroValidacao_ = titulo + rtl::IntToStr(ide.nCT) + kQuebra + alertas_;
    erroValidacaoCompleto_ = erroValidacao_ + kQuebra + mensagem;
    throw ERUViCTeException(exibirCompleto ? erroValidacaoCompleto_ : erroValidacao_);
  };

  std::string tag;
  const std::string documento = ElementoDoDocumento(xml, tag);
  if (documento.empty()) falhar("Falha na validação dos dados do Conhecimento: ", tag + " não encontrada no XML");

  const bool tipoComModal = ide.tpCTe == tcNormal || ide.tpCTe == tcSubstituto ||
                            ide.tpCTe == tcCTeSimp || ide.tpCTe == tcSubstCTeSimpl;
  const bool modeloComModal =
      ide.modelo == 57 || (ide.modelo == 67 && ide.modal == dfe::mdRodoviario && ide.tpServ != tsTranspValores);
  std::string mensagem;
  if (tipoComModal && modeloComModal) {
    const TSchemaCTe schema = componente.IdentificaSchemaModal(xml);
    std::string modal;
    const size_t de = xml.find("<infModal");
    const size_t ate = xml.find("</infModal>");
    if (de != std::string::npos && ate != std::string::npos && ate > de) modal = rtl::Trim(xml.substr(de, ate - de));
    static const struct {
      TSchemaCTe schema;
      const char* tag;
    } kModais[] = {{schcteModalRodoviario, "rodo"}, {schcteModalRodoviarioOS, "rodoOS"},
                   {schcteModalAereo, "aereo"},      {schcteModalAquaviario, "aquav"},
                   {schcteModalDutoviario, "duto"},  {schcteModalFerroviario, "ferrov"},
                   {schcteMultiModal, "multimodal"}};
    for (const auto& m : kModais) {
      if (m.schema != schema) continue;
      const std::string abre = std::string("<") + m.tag + ">";
      const std::string fecha = std::string("</") + m.tag + ">";
      const size_t p = modal.find(abre);
      const size_t q = modal.find(fecha, p);
      if (p != std::string::npos && q != std::string::npos)
        modal = std::string("<") + m.tag + " xmlns=\"" + kNamespaceCTe + "\">" +
                rtl::Trim(modal.substr(p + abre.size(), q - p - abre.size())) + fecha;
    }
    modal = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>" + modal;
    if (!componente.SSL().Validar(modal, componente.GerarNomeArqSchemaModal(xml, cte_->infCTe.versao), mensagem))
      falhar("Falha na validação do Modal do Conhecimento: ", mensagem);
  }
  mensagem.clear();
  if (!componente.SSL().Validar(
          documento, componente.GerarNomeArqSchema(LayoutDoModelo(ModeloDoDocumento()), cte_->infCTe.versao),
          mensagem))
    falhar("Falha na validação dos dados do Conhecimento: ", mensagem);
}

bool Conhecimento::VerificarAssinatura() {
  const std::string& xml = XMLAssinado();
  std::string tag;
  const std::string documento = ElementoDoDocumento(xml, tag);
  std::string mensagem;
  bool ok = false;
  if (documento.empty())
    mensagem = tag + " não encontrada no XML";
  else
    ok = Componente().SSL().VerificarAssinatura(documento, mensagem, "infCte");
  if (!ok) erroValidacao_ = "Falha na validação da assinatura do Conhecimento: " + rtl::IntToStr(cte_->ide.nCT) +
                            kQuebra + mensagem;
  return ok;
}

bool Conhecimento::ValidarRegrasdeNegocios() {
  const TCTe& c = *cte_;
  const TConfiguracoesCTe& conf = Configuracoes();
  std::string erros;
  auto regra = [&](bool falha, const char* mensagem) {
    if (falha) erros += std::string(mensagem) + kQuebra;
  };
  // The key's fields by position (1-based in the layout; the Id begins with "CTe").
  const std::string& id = c.infCTe.Id;
  std::string emitente = rtl::UpperCase(rtl::OnlyAlphaNum(c.emit.CNPJ));
  // A CPF issuer sits in the key zero-filled on the left, as the key is built.
  if (emitente.size() < 14) emitente = std::string(14 - emitente.size(), '0') + emitente;
  emitente = emitente.substr(0, 14);
  int ano = 0, mes = 0, dia = 0;
  rtl::DecodeDate(c.ide.dhEmi, ano, mes, dia);
  const std::string esperado = rtl::IntToStrZero(c.ide.cUF, 2) + rtl::IntToStrZero(ano % 100, 2) +
                               rtl::IntToStrZero(mes, 2) + emitente + rtl::IntToStrZero(c.ide.modelo, 2) +
                               rtl::IntToStrZero(c.ide.serie, 3) + rtl::IntToStrZero(c.ide.nCT, 9) +
                               dfe::TipoEmissaoToStr(c.ide.tpEmis) + rtl::IntToStrZero(c.ide.cCT, 8);
  regra(id.size() < 46 || id.substr(3, 43) != esperado,
        "502-Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à concatenação dos campos "
        "correspondentes");
  regra(!dfe::CodigoNumericoValido(c.ide.cCT, c.ide.nCT, 8), "897-Rejeição: Código numérico em formato inválido ");
  regra(conf.WebServices().Ambiente() != c.ide.tpAmb,
        "252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente do CT-e "
        "difere do ambiente do Web Service)");
  regra(c.ide.serie > 889, "503-Rejeição: Série utilizada fora da faixa permitida no Web Service (0-889)");
  regra(rtl::IntToStr(c.emit.enderEmit.cMun).substr(0, 2) != rtl::IntToStr(conf.WebServices().UFCodigo()),
        "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora");
  erroRegrasdeNegocios_ =
      erros.empty() ? "" : "Erro(s) nas Regras de negócios do Conhecimento: " + rtl::IntToStr(c.ide.nCT) + kQuebra + erros;
  return erros.empty();
}

std::string Conhecimento::CalcularNomeArquivoCompleto(std::string nomeArquivo, std::string pathArquivo) const {
  if (rtl::Trim(nomeArquivo).empty()) {
    const std::string id = NumID();
    if (id.empty()) throw ERUViCTeException("ID Inválido. Impossível Salvar XML");
    nomeArquivo = id + "-cte.xml";
  }
  if (!rtl::ExtractFilePath(nomeArquivo).empty()) return nomeArquivo;
  if (rtl::Trim(pathArquivo).empty()) {
    TArquivosConfCTe& arquivos = Configuracoes().Arquivos();
    const rtl::TDateTime data = arquivos.EmissaoPathCTe() ? cte_->ide.dhEmi : rtl::Now();
    pathArquivo = arquivos.GetPathCTe(data, cte_->emit.CNPJ, cte_->emit.IE, Configuracoes().Geral().ModeloDFCodigo());
  }
  return rtl::IncludeTrailingPathDelimiter(pathArquivo) + nomeArquivo;
}

bool Conhecimento::GravarXML(const std::string& nomeArquivo, const std::string& pathArquivo) {
  if (xmlOriginal_.empty()) GerarXML();
  nomeArq_ = CalcularNomeArquivoCompleto(nomeArquivo, pathArquivo);
  return Componente().Gravar(nomeArq_, xmlOriginal_);
}

bool Conhecimento::GravarStream(rtl::TStream& stream) {
  if (xmlOriginal_.empty()) GerarXML();
  stream.SetSize(0);
  stream.WriteBuffer(xmlOriginal_.data(), static_cast<int64_t>(xmlOriginal_.size()));
  return true;
}

void Conhecimento::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                               const rtl::TStringList* sMensagem, bool enviaPDF,
                               const rtl::TStringList* sCC, const rtl::TStringList* anexos,
                               const rtl::TStringList* sReplyTo, bool manterPDFSalvo,
                               const rtl::TStringList* sBCC) {
  TRUViCTe& componente = Componente();
  if (componente.MAIL() == nullptr) throw ERUViCTeException("Componente ZORiDudi não associado");
  rtl::TStringList arquivos;
  if (anexos != nullptr) arquivos.Assign(*anexos);
  rtl::TMemoryStream stream;
  GravarStream(stream);
  std::string pdf;
  if (enviaPDF && componente.DACTE() != nullptr) {
    TRUViCTeDACTEClass& dacte = *componente.DACTE();
    dacte.ImprimirDACTePDF(cte_.get());
    pdf = rtl::IncludeTrailingPathDelimiter(dacte.PathPDF()) + NumID() + "-cte.pdf";
    arquivos.Add(pdf);
  }
  struct TApagar {
    const std::string& arquivo;
    bool manter;
    ~TApagar() {
      if (!manter && !arquivo.empty()) rtl::DeleteFile(arquivo);
    }
  } apagar{pdf, manterPDFSalvo};
  componente.EnviarEmail(sPara, sAssunto, sMensagem, sCC, &arquivos, &stream, NumID() + "-cte.xml",
                         sReplyTo, sBCC);
}

void Conhecimento::Imprimir() { Componente().ExigirDACTE().ImprimirDACTe(cte_.get()); }
void Conhecimento::ImprimirPDF() { Componente().ExigirDACTE().ImprimirDACTePDF(cte_.get()); }
void Conhecimento::ImprimirPDF(rtl::TStream& stream) {
  TRUViCTeDACTEClass& dacte = Componente().ExigirDACTE();
  stream.SetSize(0);
  dacte.ImprimirDACTePDF(&stream, cte_.get());
}

// --- TConhecimentos ---------------------------------------------------------------------------

TConhecimentos::TConhecimentos(TRUViCTe& componente) : componente_(componente) {}
TConhecimentos::~TConhecimentos() = default;

Conhecimento& TConhecimentos::Items(int i) const {
  if (i < 0 || i >= Count())
    throw rtl::EArgumentOutOfRangeException("Índice fora dos limites: " + rtl::IntToStr(i));
  return *itens_[static_cast<size_t>(i)];
}

Conhecimento& TConhecimentos::Add() {
  itens_.push_back(std::make_unique<Conhecimento>(*this));
  return *itens_.back();
}

Conhecimento& TConhecimentos::Insert(int indice) {
  if (indice < 0 || indice > Count())
    throw rtl::EArgumentOutOfRangeException("Índice fora dos limites: " + rtl::IntToStr(indice));
  auto novo = std::make_unique<Conhecimento>(*this);
  Conhecimento& ref = *novo;
  itens_.insert(itens_.begin() + indice, std::move(novo));
  return ref;
}

void TConhecimentos::SetItem(int i, const Conhecimento& origem) {
  Conhecimento& destino = Items(i);
  if (&destino == &origem) return;
  destino.CTe() = origem.CTe();
  destino.SetXMLOriginal(origem.XMLOriginal());
  destino.SetNomeArq(origem.NomeArq());
  destino.SetNomeArqPDF(origem.NomeArqPDF());
}

void TConhecimentos::Clear() { itens_.clear(); }

void TConhecimentos::GerarCTe() {
  for (auto& c : itens_) c->GerarXML();
}

std::string TConhecimentos::GerarIni() { return itens_.empty() ? "" : itens_[0]->GerarCTeIni(); }

void TConhecimentos::Assinar() {
  for (auto& c : itens_) c->Assinar();
}

void TConhecimentos::Validar() {
  for (auto& c : itens_) c->Validar();
}

bool TConhecimentos::VerificarAssinatura(std::string& erros) {
  erros.clear();
  if (itens_.empty()) {
    erros = "Nenhum CTe carregado";
    return false;
  }
  bool ok = true;
  for (auto& c : itens_)
    if (!c->VerificarAssinatura()) {
      ok = false;
      erros += c->ErroValidacao() + kQuebra;
    }
  return ok;
}

bool TConhecimentos::ValidarRegrasdeNegocios(std::string& erros) {
  erros.clear();
  bool ok = true;
  for (auto& c : itens_)
    if (!c->ValidarRegrasdeNegocios()) {
      ok = false;
      erros += c->ErroRegrasdeNegocios() + kQuebra;
    }
  return ok;
}

bool TConhecimentos::LoadFromString(std::string xml, bool gerarCTe) {
  // The size first: nothing of a text past the parser's limit is walked or copied.
  dfe::VerificarTamanhoXml(xml.size());
  if (rtl::StartsStr("\xEF\xBB\xBF", xml)) xml.erase(0, 3);
  // Under a UTF-8 declaration each document keeps it, so that invalid bytes are refused by
  // the parser, as on the NF-e road, instead of being read as Windows-1252.
  const bool utf8 = DeclaraUTF8(xml);
  const std::string texto = SemDeclaracao(utf8 ? xml : rtl::DecodeAnsiFallback(xml));
  xml.clear();
  xml.shrink_to_fit();
  struct TTipo {
    std::string_view fecha;
    std::string_view proc[2];
  };
  static constexpr TTipo kTipos[] = {{"</CTeOS>", {"</cteOSProc>", "</procCTeOS>"}},
                                     {"</GTVe>", {"</GTVeProc>", "</procGTVe>"}},
                                     {"</CTeSimp>", {"</cteSimpProc>", "</procCTeSimp>"}},
                                     {"</CTe>", {"</cteProc>", "</procCTe>"}}};
  const std::string_view todo = texto;
  const TTipo* tipo = &kTipos[3];
  for (const TTipo& t : kTipos)
    if (todo.find(t.fecha) != std::string_view::npos) {
      tipo = &t;
      break;
    }
  // Each closing tag's next place is searched again only once the walk has passed it, so a
  // text of many documents is read once, not once per document.
  constexpr std::size_t kNada = std::string_view::npos;
  std::size_t proximo[3] = {0, 0, 0};  // document, first wrapper form, second wrapper form
  bool buscado[3] = {false, false, false};
  const auto achar = [&](int i, std::string_view tag, std::size_t de) {
    if (!buscado[i] || (proximo[i] != kNada && proximo[i] < de)) {
      proximo[i] = todo.find(tag, de);
      buscado[i] = true;
    }
    return proximo[i];
  };
  std::size_t de = 0;
  while (achar(0, tipo->fecha, de) != kNada) {
    std::size_t fim = kNada;
    for (int i = 0; i < 2 && fim == kNada; ++i)
      if (const std::size_t p = achar(i + 1, tipo->proc[i], de); p != kNada)
        fim = p + tipo->proc[i].size();
    if (fim == kNada) fim = proximo[0] + tipo->fecha.size();
    std::string_view documento = todo.substr(de, fim - de);
    de = todo.find_first_not_of(" \t\r\n", fim);
    if (de == kNada) de = todo.size();
    const std::size_t inicio = documento.find('<');
    if (inicio != kNada) documento.remove_prefix(inicio);
    Conhecimento& c = Add();
    try {
      const bool declarar = utf8 && !documento.starts_with("<?xml");
      c.LerXML(declarar ? std::string(kDeclaracaoUTF8).append(documento) : std::string(documento));
      if (gerarCTe) c.GerarXML();
    } catch (...) {
      // A half-read document would pass for a loaded one.
      itens_.pop_back();
      throw;
    }
  }
  return Count() > 0;
}

bool TConhecimentos::LoadFromStream(rtl::TStream& stream, bool gerarCTe) {
  stream.SetPosition(0);
  return LoadFromString(stream.ReadAll(), gerarCTe);
}

bool TConhecimentos::LoadFromFile(const std::string& caminho, bool gerarCTe) {
  if (!rtl::FileExists(caminho)) throw rtl::EFOpenError("Arquivo: " + caminho + " não encontrado.");
  const int antes = Count();
  if (!LoadFromString(rtl::ReadFileBytes(caminho), gerarCTe)) return false;
  for (int i = antes; i < Count(); ++i) Items(i).SetNomeArq(caminho);
  return true;
}

bool TConhecimentos::LoadFromIni(const std::string& ini) {
  Conhecimento& c = Add();
  try {
    c.LerArqIni(ini);
  } catch (...) {
    itens_.pop_back();
    throw;
  }
  return Count() > 0;
}

bool TConhecimentos::GravarXML(const std::string& pathNomeArquivo) {
  const std::string caminho = rtl::NormalizePathDelimiters(pathNomeArquivo);
  const std::string pasta = rtl::ExtractFilePath(caminho);
  // One name for several documents would leave only the last one on disk.
  const std::string nome = itens_.size() > 1 ? "" : rtl::ExtractFileName(caminho);
  for (auto& c : itens_)
    if (!c->GravarXML(nome, pasta)) return false;
  return true;
}

void TConhecimentos::Imprimir() { componente_.ExigirDACTE().ImprimirDACTe(static_cast<const TCTe*>(nullptr)); }
void TConhecimentos::ImprimirPDF() { componente_.ExigirDACTE().ImprimirDACTePDF(static_cast<const TCTe*>(nullptr)); }
void TConhecimentos::ImprimirPDF(rtl::TStream& stream) {
  TRUViCTeDACTEClass& dacte = componente_.ExigirDACTE();
  stream.SetSize(0);
  dacte.ImprimirDACTePDF(&stream, nullptr);
}

}  // namespace cte
