#include "fiscal/nfe/nfe_notas_fiscais.h"

#include <cctype>
#include <cstring>
#include <string_view>
#include <variant>

#include "fiscal/core/dfe.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/core/leitor.h"
#include "fiscal/core/lib_xml2_ext.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/core/xml_entrada.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "fiscal/nfe/rules/nfe_validar_regras.h"
#include "fiscal/nfe/xml/nfe_xml_reader.h"
#include "fiscal/nfe/xml/nfe_xml_writer.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"

namespace nfe {

namespace {

constexpr const char* kDeclaracaoUTF8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
constexpr const char* kNamespaceNFeNotasFiscais = "http://www.portalfiscal.inf.br/nfe";
constexpr const char* kQuebra = "\r\n";

// Clears the writer's tree on leaving the scope, unless it is kept.
struct TLiberaArvore {
  TNFeXmlWriter& w;
  bool manter = false;
  ~TLiberaArvore() {
    if (!manter) w.Document().Clear();
  }
};

// Status codes of the authority: authorised (also "processed") and cancelled.
bool CstatConfirmada(int c) { return c == 100 || c == 120 || c == 150; }
bool CstatCancelada(int c) { return c == 101 || c == 135 || c == 151 || c == 155; }

// Whether the note goes to the authorisation service (else the older reception one) and so
// which schema checks it; Amazonas (13) kept the reception service for NFC-e 3.10.
bool EhAutorizacao(TpcnVersaoDF versao, TpcnModeloDF modelo, int cUF) {
  if (modelo == moNFCe && versao == ve310) return cUF != 13;
  return versao == ve310 || versao == ve400;
}

// Where `procurado` (lower-case ASCII) occurs in `texto` from `de` on, ASCII letters compared
// in any case; npos when it does not.
std::size_t AchaSemCaixa(std::string_view texto, std::string_view procurado, std::size_t de) {
  for (std::size_t p = de; p + procurado.size() <= texto.size(); ++p) {
    std::size_t i = 0;
    while (i < procurado.size() &&
           std::tolower(static_cast<unsigned char>(texto[p + i])) == procurado[i])
      ++i;
    if (i == procurado.size()) return p;
  }
  return std::string_view::npos;
}

// "encoding" and, after it, "utf-8" among the first 50 characters, in any case.
bool DeclaraUTF8(std::string_view texto) {
  const std::string_view inicio = texto.substr(0, 50);
  const std::size_t p = AchaSemCaixa(inicio, "encoding", 0);
  return p != std::string_view::npos && AchaSemCaixa(inicio, "utf-8", p) != std::string_view::npos;
}

// Where a leading "<?xml ...?>" begins and ends (past "?>"); false when there is none.
bool LocalizarDeclaracao(std::string_view texto, std::size_t& inicio, std::size_t& fim) {
  inicio = texto.find_first_not_of(" \t\r\n");
  if (inicio == std::string::npos || texto.compare(inicio, 5, "<?xml") != 0) return false;
  const char depois = inicio + 5 < texto.size() ? texto[inicio + 5] : '\0';
  if (depois != '?' && !std::isspace(static_cast<unsigned char>(depois))) return false;
  const std::size_t f = texto.find("?>", inicio);
  if (f == std::string::npos) return false;
  fim = f + 2;
  return true;
}

std::string SemDeclaracao(const std::string& texto) {
  std::size_t inicio = 0, fim = 0;
  if (!LocalizarDeclaracao(texto, inicio, fim)) return texto;
  return texto.substr(0, inicio) + texto.substr(fim);
}

// The encoding named by a leading declaration, lower-cased; "" when none is named.
std::string CodificacaoDeclarada(std::string_view texto) {
  std::size_t inicio = 0, fim = 0;
  if (!LocalizarDeclaracao(texto, inicio, fim)) return "";
  const std::string declaracao(texto.substr(inicio, fim - inicio));
  std::size_t p = declaracao.find("encoding");
  if (p == std::string::npos) return "";
  p = declaracao.find_first_of("\"'", p);
  if (p == std::string::npos) return "";
  const std::size_t q = declaracao.find(declaracao[p], p + 1);
  if (q == std::string::npos) return "";
  return rtl::LowerCase(rtl::Trim(declaracao.substr(p + 1, q - p - 1)));
}

bool CodificacaoLatina(const std::string& nome) {
  static constexpr std::string_view kLatinas[] = {
      "iso-8859-1", "iso8859-1", "iso_8859-1", "latin1",      "latin-1",
      "l1",         "iso-8859-15", "windows-1252", "cp1252",  "us-ascii", "ascii"};
  for (const std::string_view n : kLatinas)
    if (nome == n) return true;
  return false;
}

// Outside bytes as UTF-8 text without byte-order mark and declaration, by the XML rule.
std::string TextoXmlEmUTF8(std::string bytes) {
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  const std::string texto = CodificacaoLatina(CodificacaoDeclarada(bytes))
                                ? rtl::Cp1252ToUtf8(bytes)
                                : rtl::DecodeAnsiFallback(bytes);
  return SemDeclaracao(texto);
}

// The text the notes are searched in: the caller's own bytes past a byte-order mark and a
// leading declaration when they are UTF-8 already, as nearly every text is (a text of
// thousands of notes is not copied); else TextoXmlEmUTF8's copy, kept in `copia`.
std::string_view TextoDasNotas(const std::string& bytes, std::string& copia) {
  std::string_view texto(bytes);
  if (texto.substr(0, 3) == "\xEF\xBB\xBF") texto.remove_prefix(3);
  if (!CodificacaoLatina(CodificacaoDeclarada(texto)) && rtl::IsValidUTF8(texto)) {
    std::size_t inicio = 0, fim = 0;
    if (!LocalizarDeclaracao(texto, inicio, fim)) return texto;
    if (inicio == 0) return texto.substr(fim);
  }
  copia = TextoXmlEmUTF8(bytes);
  return copia;
}

// texto.find(procurado, de): the C library's search skips through the many "<" of XML text
// that find stops at one by one.
std::size_t Achar(std::string_view texto, std::string_view procurado, std::size_t de) {
  if (de > texto.size()) return std::string_view::npos;
  const void* p = memmem(texto.data() + de, texto.size() - de, procurado.data(), procurado.size());
  return p == nullptr ? std::string_view::npos
                      : static_cast<std::size_t>(static_cast<const char*>(p) - texto.data());
}

// The notes of a text, one after the other: a wrapped one (nfeProc, or procNFe) up to its
// own closing tag, so it keeps its protocol, or a bare NFe. The next start of each tag is
// remembered until the walk passes it, so a text of many notes is searched once, not once
// per note.
class TDivisorNotas {
public:
  explicit TDivisorNotas(std::string_view texto) : texto_(texto) {}

  // False when no complete note remains; `motivo` then says why when a note was begun but
  // not ended, or when the text held none at all.
  bool Proxima(std::string_view& peca, std::string& motivo) {
    std::size_t inicio = std::string::npos;
    int tag = -1;
    for (int i = 0; i < kTags; ++i) {
      if (inicios_[i] != std::string::npos && (inicios_[i] < pos_ || !buscado_[i])) {
        inicios_[i] = dfe::InicioDeTag(texto_, kNomes[i], pos_);
        buscado_[i] = true;
      }
      if (inicios_[i] < inicio) {
        inicio = inicios_[i];
        tag = i;
      }
    }
    if (tag < 0) {
      if (!achou_) motivo = "nenhum elemento NFe, nfeProc ou procNFe encontrado no texto";
      return false;
    }
    const std::string fecha = std::string("</") + kNomes[tag] + ">";
    const std::size_t fim = Achar(texto_, fecha, inicio);
    if (fim == std::string::npos) {
      motivo = std::string("o elemento <") + kNomes[tag] + "> que começa no caractere " +
               std::to_string(inicio + 1) + " não termina (falta " + fecha + ")";
      return false;
    }
    achou_ = true;
    pos_ = fim + fecha.size();
    peca = texto_.substr(inicio, pos_ - inicio);
    return true;
  }

private:
  static constexpr int kTags = 3;
  static constexpr const char* kNomes[kTags] = {"nfeProc", "procNFe", "NFe"};
  std::string_view texto_;
  std::size_t pos_ = 0;
  std::size_t inicios_[kTags] = {0, 0, 0};  // npos: the tag does not occur again
  bool buscado_[kTags] = {false, false, false};
  bool achou_ = false;
};

bool SoLetrasEDigitos(const std::string& s) {
  for (const char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string Texto(const dfe::TConteudoCampo& valor) {
  const std::string* s = std::get_if<std::string>(&valor);
  return s ? *s : "";
}

INotasFiscaisOwner& ExigirOwner(INotasFiscaisOwner* owner) {
  if (owner == nullptr) throw ERUViNFeException("AOwner deve ser do tipo TRUViNFe");
  return *owner;
}

}  // namespace

// --- NotaFiscal ---------------------------------------------------------------------------

NotaFiscal::NotaFiscal(TNotasFiscais& lista)
    : lista_(lista), nfe_(std::make_unique<TNFe>()) {
  const TConfiguracoesNFe& conf = Configuracoes();
  TIde& ide = nfe_->Ide;
  ide.tpNF = dfe::tnSaida;
  ide.indPag = ipVista;
  ide.verProc = "RUViNFe";
  nfe_->Emit.EnderEmit.xPais = "BRASIL";
  nfe_->Emit.EnderEmit.cPais = 1058;
  nfe_->Emit.EnderEmit.nro = "SEM NUMERO";
  nfe_->Dest.EnderDest.xPais = "BRASIL";
  nfe_->Dest.EnderDest.cPais = 1058;
  ide.modelo = conf.Geral().ModeloDFCodigo();
  nfe_->infNFe.Versao = VersaoDFToDbl(conf.Geral().VersaoDF());
  ide.tpAmb = conf.WebServices().Ambiente();
  ide.tpEmis = conf.Geral().FormaEmissao();
  if (const INFeDANFEReport* danfe = Owner().DANFE()) ide.tpImp = danfe->TipoDANFE();
}

NotaFiscal::~NotaFiscal() = default;

INotasFiscaisOwner& NotaFiscal::Owner() const { return lista_.RUViNFe(); }

TConfiguracoesNFe& NotaFiscal::Configuracoes() const { return lista_.Configuracoes(); }

INFeIntercambio& NotaFiscal::Intercambio() const {
  if (!intercambio_) intercambio_ = Owner().CriarIntercambio(*nfe_);
  if (!intercambio_) throw ERUViNFeException("Intercâmbio INI/JSON da NFe não associado");
  return *intercambio_;
}

const NotaFiscal::TResultados& NotaFiscal::Resultados() const {
  static const TResultados kNenhum;
  return resultados_ ? *resultados_ : kNenhum;
}

NotaFiscal::TResultados& NotaFiscal::EditarResultados() {
  if (!resultados_) resultados_ = std::make_unique<TResultados>();
  return *resultados_;
}

INFeDANFEReport& NotaFiscal::ExigirDANFE() const {
  INFeDANFEReport* danfe = Owner().DANFE();
  if (danfe == nullptr) {
    const std::string prefixo = ModeloDFToPrefixo(Configuracoes().Geral().ModeloDF());
    throw ERUViNFeException("Componente DA" + prefixo + " não associado.");
  }
  return *danfe;
}

void NotaFiscal::SetXMLOriginal(const std::string& valor) {
  DefinirXMLOriginal(TextoOriginal(valor, false));
}

std::string NotaFiscal::TextoOriginal(std::string_view valor, bool utf8) {
  if (DeclaraUTF8(valor)) return std::string(valor);
  // Of its exact size: a list keeps thousands of these, and a concatenation leaves room for
  // as much again. A UTF-8 text without a declaration, as the list hands its notes over, is
  // copied once.
  std::string_view corpo = valor;
  std::string semDeclaracao;
  std::size_t inicio = 0, fim = 0;
  if (LocalizarDeclaracao(corpo, inicio, fim)) {
    semDeclaracao = SemDeclaracao(std::string(valor));
    corpo = semDeclaracao;
  }
  std::string convertido;
  if (!utf8 && !rtl::IsValidUTF8(corpo)) {
    convertido = rtl::Cp1252ToUtf8(corpo);
    corpo = convertido;
  }
  const std::string_view declaracao = kDeclaracaoUTF8;
  std::string texto;
  texto.reserve(declaracao.size() + corpo.size());
  texto.append(declaracao).append(corpo);
  return texto;
}

void NotaFiscal::DefinirXMLOriginal(std::string texto) {
  xmlOriginal_ = std::move(texto);
  xmlAssinado_.clear();
  assinadoNoOriginal_ = dfe::ContemAssinatura(xmlOriginal_);
}

const std::string& NotaFiscal::XMLAssinado() {
  if (Assinado().empty()) Assinar();
  return Assinado();
}

bool NotaFiscal::Confirmada() const { return CstatConfirmada(cStat()); }
bool NotaFiscal::Processada() const { return CstatConfirmada(cStat()); }
bool NotaFiscal::Cancelada() const { return CstatCancelada(cStat()); }

std::string NotaFiscal::NumID() const { return dfe::ChaveSemPrefixo(nfe_->infNFe.ID); }

std::string NotaFiscal::GerarXML() { return GerarXML(false); }

std::string NotaFiscal::GerarXML(bool manterArvore) {
  const TConfiguracoesNFe& conf = Configuracoes();
  const std::string idAnterior = nfe_->infNFe.ID;

  // Made on first use: a list loads thousands of notes that are never written.
  if (!writer_) writer_ = std::make_unique<TNFeXmlWriter>(*nfe_);
  TNFeXmlWriterOptions& o = writer_->Opcoes();
  o.FormatoAlerta = conf.Geral().FormatoAlerta();
  o.RetirarAcentos = conf.Geral().RetirarAcentos();
  o.RetirarEspacos = conf.Geral().RetirarEspacos();
  o.IdentarXML = conf.Geral().IdentarXML();
  o.NormatizarMunicipios = conf.Arquivos().NormatizarMunicipios();
  o.PathArquivoMunicipios = conf.Arquivos().PathArquivoMunicipios();
  o.CamposFatObrigatorios = conf.Geral().CamposFatObrigatorios();
  o.ForcarGerarTagRejeicao938 = conf.Geral().ForcarGerarTagRejeicao938();
  o.ForcarGerarTagRejeicao906 = conf.Geral().ForcarGerarTagRejeicao906();
  o.QuebraLinha = conf.WebServices().QuebradeLinha();
  writer_->SetTimeZoneConf(conf.WebServices().TimeZoneConf());
  writer_->SetVersaoDF(conf.Geral().VersaoDF());
  writer_->SetModeloDF(conf.Geral().ModeloDF());
  writer_->SettpAmb(conf.WebServices().Ambiente());
  writer_->SettpEmis(conf.Geral().FormaEmissao());
  writer_->SetIdCSRT(conf.RespTec().IdCSRT());
  writer_->SetCSRT(conf.RespTec().CSRT());

  writer_->GerarXml();
  {
    // The tree is needed only for its text, or by Assinar to sign it.
    const TLiberaArvore libera{*writer_, manterArvore};
    SetXMLOriginal(writer_->Document().Xml());
  }

  if (!nomeArq_.empty() && nfe_->infNFe.ID != idAnterior)
    nomeArq_ = CalcularNomeArquivoCompleto("", rtl::ExtractFilePath(nomeArq_));

  std::string alertas;
  for (const std::string& alerta : writer_->ListaDeAlertas()) alertas += alerta + kQuebra;
  if (resultados_ || !alertas.empty()) EditarResultados().alertas = std::move(alertas);
  return xmlOriginal_;
}

void NotaFiscal::Assinar() {
  dfe::TRUViDFe& componente = Owner().DFe();
  dfe::TDFeSSL& ssl = componente.SSL();
  if (!ssl.AntesDeAssinar()) ssl.ValidarCNPJCertificado(nfe_->Emit.CNPJCPF);

  {
    // The tree GerarXML keeps is signed where it stands: the bytes of signing xmlOriginal_
    // (its text with the UTF-8 declaration), without parsing it again.
    GerarXML(true);
    const TLiberaArvore libera{*writer_};
    xmlOriginal_ = ssl.AssinarDocumento(writer_->Document(), "NFe", "infNFe", kDeclaracaoUTF8);
  }
  xmlAssinado_.clear();
  assinadoNoOriginal_ = true;

  dfe::TLeitor leitor;
  leitor.SetArquivo(xmlOriginal_);
  leitor.SetGrupo(xmlOriginal_);
  dfe::TSignature& assinatura = nfe_->signature;
  assinatura.URI = leitor.rAtributo("Reference URI=");
  assinatura.DigestValue = Texto(leitor.rCampo(dfe::tcStr, "DigestValue"));
  assinatura.SignatureValue = Texto(leitor.rCampo(dfe::tcStr, "SignatureValue"));
  assinatura.X509Certificate = Texto(leitor.rCampo(dfe::tcStr, "X509Certificate"));

  TIde& ide = nfe_->Ide;
  if (ide.modelo == 65 || (ide.modelo == 55 && ide.tpImp == dfe::tiSimplificadoTipo2)) {
    nfe_->infNFeSupl->qrCode = Owner().GetURLQRCode(*nfe_);
    if (nfe_->infNFe.Versao >= 4.00)
      nfe_->infNFeSupl->urlChave =
          Owner().GetURLConsultaNFCe(ide.cUF, ide.tpAmb, nfe_->infNFe.Versao);
    // The writer puts infNFeSupl after infNFe and the Signature from the values read back,
    // so the new text carries the same, still valid, signature.
    GerarXML();
  }

  const TArquivosConfNFe& arquivos = Configuracoes().Arquivos();
  if (arquivos.Salvar() && !arquivos.SalvarApenasNFeProcessadas())
    componente.Gravar(nomeArq_.empty() ? CalcularNomeArquivoCompleto() : nomeArq_, Assinado());
}

std::string NotaFiscal::ElementoNFe() const {
  const std::string& xml = Assinado().empty() ? xmlOriginal_ : Assinado();
  return dfe::IsolarElementoComNamespace(xml, "NFe", kNamespaceNFeNotasFiscais);
}

void NotaFiscal::Validar() {
  if (resultados_) {
    resultados_->erroValidacao.clear();
    resultados_->erroValidacaoCompleto.clear();
  }
  const std::string elemento = ElementoNFe();
  std::string mensagem;
  bool valido = false;
  if (elemento.empty()) {
    mensagem = "NFe não encontrada no XML";
  } else {
    bool ok = false;
    const TpcnVersaoDF versao = DblToVersaoDF(ok, nfe_->infNFe.Versao);
    const TpcnModeloDF modelo = StrToModeloDF(ok, rtl::IntToStr(nfe_->Ide.modelo));
    const TLayOut layOut =
        EhAutorizacao(versao, modelo, nfe_->Ide.cUF) ? LayNfeAutorizacao : LayNfeRecepcao;
    const std::string schema = Owner().GerarNomeArqSchema(layOut, nfe_->infNFe.Versao);
    valido = Owner().DFe().SSL().Validar(elemento, schema, mensagem);
  }
  if (valido) return;
  TResultados& r = EditarResultados();
  r.erroValidacao = "Falha na validação dos dados da nota: " + rtl::IntToStr(nfe_->Ide.nNF) +
                    kQuebra + r.alertas;
  r.erroValidacaoCompleto = r.erroValidacao + kQuebra + mensagem;
  throw ERUViNFeException(Configuracoes().Geral().ExibirErroSchema() ? r.erroValidacaoCompleto
                                                                     : r.erroValidacao);
}

bool NotaFiscal::VerificarAssinatura() {
  const std::string elemento = ElementoNFe();
  std::string mensagem;
  bool valida = false;
  if (elemento.empty())
    mensagem = "NFe não encontrada no XML";
  else
    valida = Owner().DFe().SSL().VerificarAssinatura(elemento, mensagem, "infNFe");
  if (!valida)
    EditarResultados().erroValidacao = "Falha na validação da assinatura da nota: " +
                                       rtl::IntToStr(nfe_->Ide.nNF) + kQuebra + mensagem;
  return valida;
}

bool NotaFiscal::ValidarRegrasdeNegocios() {
  const TConfiguracoesNFe& conf = Configuracoes();
  TNFeValidarRegrasConf regras;
  regras.VersaoDF = conf.Geral().VersaoDF();
  regras.Ambiente = conf.WebServices().Ambiente();
  regras.tpEmis = conf.Geral().FormaEmissaoCodigo();
  regras.CodigoUF = conf.WebServices().UFCodigo();
  regras.UF = conf.WebServices().UF();
  return ValidarRegrasNFe(*nfe_, regras, dfe::DataHoraAtualFusoConfigurado(conf.WebServices()),
                          EditarResultados().erroRegrasdeNegocios);
}

bool NotaFiscal::LerXML(const std::string& xml) {
  SetXMLOriginal(xml);
  LerXMLOriginal();
  return true;
}

void NotaFiscal::LerXMLOriginal() {
  // The text is parsed where it is kept, not through a copy of it in a reader.
  dfe::TRUViXmlDocument documento;
  documento.LoadFromXml(xmlOriginal_);
  LerDocumento(documento);
}

void NotaFiscal::LerDocumento(const dfe::TRUViXmlDocument& documento) {
  // A reader of its own, gone once read: a list of thousands of notes must not keep one
  // alive for each. The loader refuses a text without a root element.
  TNFeXmlReader leitor(nfe_.get());
  leitor.LerElemento(*documento.Root());
}

bool NotaFiscal::LerArqIni(const std::string& ini) {
  const TConfiguracoesNFe& conf = Configuracoes();
  Intercambio().LerIni(ini, conf.Geral().VersaoDF(),
                       conf.WebServices().Ambiente() == dfe::taProducao ? 1 : 2,
                       conf.Geral().FormaEmissaoCodigo());
  GerarXML();
  return true;
}

std::string NotaFiscal::GerarNFeIni() {
  return Intercambio().GravarIni(Configuracoes().Geral().ModeloDF());
}

bool NotaFiscal::LerJSON(const std::string& json) {
  Intercambio().LerJSON(json);
  GerarXML();
  return true;
}

std::string NotaFiscal::GerarJSON() { return Intercambio().GerarJSON(); }

bool NotaFiscal::GravarXML(const std::string& nomeArquivo, const std::string& pathArquivo) {
  if (xmlOriginal_.empty()) GerarXML();
  nomeArq_ = CalcularNomeArquivoCompleto(nomeArquivo, pathArquivo);
  return Owner().DFe().Gravar(nomeArq_, xmlOriginal_);
}

bool NotaFiscal::GravarTXT(const std::string& nomeArquivo, const std::string& pathArquivo) {
  nomeArq_ = CalcularNomeArquivoCompleto(nomeArquivo, pathArquivo);
  const std::string arquivo = rtl::ChangeFileExt(nomeArq_, ".txt");
  const std::string pasta = rtl::ExtractFileDir(arquivo);
  if (!pasta.empty() && !rtl::ForceDirectories(pasta))
    throw rtl::EFCreateError("Cannot create folder \"" + pasta + "\"");
  rtl::WriteFileBytes(arquivo, GerarTXT());
  return true;
}

bool NotaFiscal::GravarStream(rtl::TStream& stream) {
  if (xmlOriginal_.empty()) GerarXML();
  stream.SetSize(0);
  stream.SetPosition(0);
  stream.WriteString(xmlOriginal_);
  return true;
}

std::string NotaFiscal::CalcularNomeArquivoCompleto(const std::string& nomeArquivo,
                                                    const std::string& pathArquivo) {
  std::string nome = rtl::NormalizePathDelimiters(nomeArquivo);
  if (nome.empty()) {
    // The key comes from outside data when the note was loaded: anything but letters and
    // digits could lead the file out of its folder.
    const std::string id = NumID();
    if (id.empty() || !SoLetrasEDigitos(id))
      throw ERUViNFeException("ID Inválido. Impossível Salvar XML");
    nome = id + "-nfe.xml";
  }
  if (!rtl::ExtractFilePath(nome).empty()) return nome;

  std::string pasta = rtl::Trim(rtl::NormalizePathDelimiters(pathArquivo));
  if (pasta.empty()) {
    TArquivosConfNFe& arquivos = Configuracoes().Arquivos();
    const rtl::TDateTime data = arquivos.EmissaoPathNFe() ? nfe_->Ide.dEmi : rtl::Now();
    pasta = rtl::Trim(arquivos.GetPathNFe(data, nfe_->Emit.CNPJCPF, nfe_->Emit.IE,
                                          nfe_->Ide.modelo));
  }
  // An empty folder keeps the name relative, never under the root.
  if (!pasta.empty()) pasta = rtl::IncludeTrailingPathDelimiter(pasta);
  return pasta + nome;
}

void NotaFiscal::Imprimir() { ExigirDANFE().ImprimirDANFE(nfe_.get()); }

void NotaFiscal::ImprimirPDF() {
  INFeDANFEReport& danfe = ExigirDANFE();
  const std::string classe = danfe.ClassName();
  const int primeiro = classe == "TRUViNFeDANFCEFR" || classe == "TRUViNFeDANFEFR" ? 1 : 0;
  danfe.SetIndexImpressaoIndividual(lista_.IndexOf(*this) + primeiro);
  danfe.ImprimirDANFEPDF(nfe_.get());
}

bool NotaFiscal::ImprimirPDF(rtl::TStream& stream) {
  INFeDANFEReport& danfe = ExigirDANFE();
  stream.SetSize(0);
  danfe.ImprimirDANFEPDF(stream, nfe_.get());
  return true;
}

void NotaFiscal::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                             const rtl::TStringList* sMensagem, bool enviaPDF,
                             const rtl::TStringList* sCC, const rtl::TStringList* anexos,
                             const rtl::TStringList* sReplyTo, bool manterPDFSalvo,
                             const rtl::TStringList* sBCC) {
  dfe::TRUViDFe& componente = Owner().DFe();
  if (componente.MAIL() == nullptr)
    throw ERUViNFeException("Componente ZORiDudi não associado");

  // The PDF made for this mail goes away however the sending ends.
  struct TPdfTemporario {
    std::string arquivo;
    bool manter = true;
    ~TPdfTemporario() {
      if (!manter && !arquivo.empty()) rtl::DeleteFile(arquivo);
    }
  } pdf;
  pdf.manter = manterPDFSalvo;

  rtl::TStringList anexosEnvio;
  if (anexos != nullptr) anexosEnvio.Assign(*anexos);
  rtl::TMemoryStream xml;
  GravarStream(xml);
  INFeDANFEReport* danfe = Owner().DANFE();
  if (enviaPDF && danfe != nullptr) {
    danfe->ImprimirDANFEPDF(nfe_.get());
    pdf.arquivo = danfe->ArquivoPDF();
    if (!pdf.arquivo.empty()) anexosEnvio.Add(pdf.arquivo);
  }
  componente.EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexosEnvio, &xml,
                         NumID() + "-nfe.xml", sReplyTo, sBCC);
}

// --- TNotasFiscais ------------------------------------------------------------------------

TNotasFiscais::TNotasFiscais(INotasFiscaisOwner* owner)
    : owner_(ExigirOwner(owner)), configuracoes_(owner_.Configuracoes()) {}

TNotasFiscais::~TNotasFiscais() = default;

NotaFiscal& TNotasFiscais::Add() {
  // NotaFiscal's constructor is private to the list; the pointer is owned at once.
  notas_.push_back(std::unique_ptr<NotaFiscal>(new NotaFiscal(*this)));
  return *notas_.back();
}

NotaFiscal& TNotasFiscais::Insert(int index) {
  if (index < 0 || index > Count()) throw rtl::EArgumentOutOfRangeException();
  std::unique_ptr<NotaFiscal> nota(new NotaFiscal(*this));
  NotaFiscal& r = *nota;
  notas_.insert(notas_.begin() + index, std::move(nota));
  return r;
}

NotaFiscal& TNotasFiscais::Items(int index) const {
  if (index < 0 || index >= Count()) throw rtl::EArgumentOutOfRangeException();
  return *notas_[static_cast<std::size_t>(index)];
}

void TNotasFiscais::Clear() { notas_.clear(); }

int TNotasFiscais::IndexOf(const NotaFiscal& nota) const {
  for (std::size_t i = 0; i < notas_.size(); ++i)
    if (notas_[i].get() == &nota) return static_cast<int>(i);
  return -1;
}

void TNotasFiscais::GerarNFe() {
  for (const auto& nota : notas_) nota->GerarXML();
}

void TNotasFiscais::Assinar() {
  for (const auto& nota : notas_) nota->Assinar();
}

void TNotasFiscais::Validar() {
  for (const auto& nota : notas_) nota->Validar();
}

bool TNotasFiscais::VerificarAssinatura(std::string& erros) {
  erros.clear();
  if (notas_.empty()) {
    erros = "Nenhuma " + ModeloDFToPrefixo(configuracoes_.Geral().ModeloDF()) + " carregada";
    return false;
  }
  bool todas = true;
  for (const auto& nota : notas_) {
    if (nota->VerificarAssinatura()) continue;
    todas = false;
    erros += nota->ErroValidacao() + kQuebra;
  }
  return todas;
}

bool TNotasFiscais::ValidarRegrasdeNegocios(std::string& erros) {
  erros.clear();
  bool todas = true;
  for (const auto& nota : notas_) {
    if (nota->ValidarRegrasdeNegocios()) continue;
    todas = false;
    if (erros.find(nota->ErroRegrasdeNegocios()) == std::string::npos)
      erros += nota->ErroRegrasdeNegocios() + kQuebra;
  }
  return todas;
}

INFeDANFEReport& TNotasFiscais::ExigirDANFE() const {
  INFeDANFEReport* danfe = owner_.DANFE();
  if (danfe == nullptr) throw ERUViNFeException("Componente DANFE não associado.");
  return *danfe;
}

void TNotasFiscais::Imprimir() { ExigirDANFE().ImprimirDANFE(nullptr); }
void TNotasFiscais::ImprimirCancelado() { ExigirDANFE().ImprimirDANFECancelado(nullptr); }
void TNotasFiscais::ImprimirResumido() { ExigirDANFE().ImprimirDANFEResumido(nullptr); }
void TNotasFiscais::ImprimirPDF() { ExigirDANFE().ImprimirDANFEPDF(nullptr); }
void TNotasFiscais::ImprimirPDF(rtl::TStream& stream) {
  ExigirDANFE().ImprimirDANFEPDF(stream, nullptr);
}
void TNotasFiscais::ImprimirResumidoPDF() { ExigirDANFE().ImprimirDANFEResumidoPDF(nullptr); }
void TNotasFiscais::ImprimirResumidoPDF(rtl::TStream& stream) {
  ExigirDANFE().ImprimirDANFEResumidoPDF(stream, nullptr);
}

template <class F>
NotaFiscal& TNotasFiscais::AdicionarLendo(F&& ler) {
  NotaFiscal& nota = Add();
  try {
    ler(nota);
  } catch (...) {
    // A half-read note would pass for a loaded one.
    notas_.pop_back();
    throw;
  }
  return nota;
}

bool TNotasFiscais::LoadFromString(const std::string& xml, bool gerarNFe) {
  motivoCarga_.clear();
  std::string copia;
  const std::string_view texto = TextoDasNotas(xml, copia);
  bool adicionou = false;
  TDivisorNotas divisor(texto);
  // Each note's document is read and freed before the next one is parsed: they can share
  // one dictionary of names.
  const dfe::TSerieDeLeituras serie;
  std::string_view peca;
  while (divisor.Proxima(peca, motivoCarga_)) {
    // The text is UTF-8 already (TextoDasNotas): each note is kept as it is cut out. It is
    // parsed before its note is made: the parse takes the small blocks the last note's tree
    // left free, so that the note's large blocks do not have to sort through them.
    std::string original = NotaFiscal::TextoOriginal(peca, true);
    dfe::TRUViXmlDocument documento;
    documento.LoadFromXml(original);
    AdicionarLendo([&](NotaFiscal& nota) {
      nota.DefinirXMLOriginal(std::move(original));
      nota.LerDocumento(documento);
      if (gerarNFe) {
        documento.Clear();  // the tree is not needed while the note is written
        nota.GerarXML();
      }
    });
    adicionou = true;
  }
  return adicionou;
}

bool TNotasFiscais::LoadFromStream(rtl::TStream& stream, bool gerarNFe) {
  stream.SetPosition(0);
  return LoadFromString(stream.ReadAll(), gerarNFe);
}

bool TNotasFiscais::LoadFromFile(const std::string& caminhoArquivo, bool gerarNFe) {
  if (!rtl::FileExists(caminhoArquivo))
    throw rtl::EFOpenError("Arquivo: " + caminhoArquivo + " não encontrado.");
  const int antes = Count();
  if (!LoadFromString(rtl::ReadFileBytes(caminhoArquivo), gerarNFe)) return false;
  for (int i = antes; i < Count(); ++i) Items(i).SetNomeArq(caminhoArquivo);
  return true;
}

bool TNotasFiscais::LoadFromIni(const std::string& ini) {
  AdicionarLendo([&](NotaFiscal& nota) { nota.LerArqIni(ini); });
  return Count() > 0;
}

bool TNotasFiscais::LoadFromJSON(const std::string& json) {
  AdicionarLendo([&](NotaFiscal& nota) { nota.LerJSON(json); });
  return Count() > 0;
}

std::string TNotasFiscais::GerarIni() { return notas_.empty() ? "" : notas_[0]->GerarNFeIni(); }

std::string TNotasFiscais::GerarJSON() { return notas_.empty() ? "" : notas_[0]->GerarJSON(); }

bool TNotasFiscais::GravarXML(const std::string& pathNomeArquivo) {
  const std::string caminho = rtl::NormalizePathDelimiters(pathNomeArquivo);
  const std::string pasta = rtl::ExtractFilePath(caminho);
  // One name for several notes would leave only the last one on disk.
  const std::string nome = notas_.size() > 1 ? "" : rtl::ExtractFileName(caminho);
  for (const auto& nota : notas_)
    if (!nota->GravarXML(nome, pasta)) return false;
  return true;
}

bool TNotasFiscais::GravarTXT(const std::string& pathNomeArquivo) {
  if (notas_.empty()) return false;
  rtl::TStringList linhas;
  linhas.Add("NOTA FISCAL|" + rtl::IntToStr(Count()));
  for (const auto& nota : notas_) {
    rtl::TStringList txt;
    txt.SetText(nota->GerarTXT());
    for (const std::string& linha : txt)
      if (!linha.empty()) linhas.Add(linha);
  }
  std::string destino = pathNomeArquivo;
  if (destino.empty()) {
    const std::string pasta = configuracoes_.Arquivos().PathSalvar();
    destino = (pasta.empty() ? "" : rtl::IncludeTrailingPathDelimiter(pasta)) + "NFe.TXT";
  }
  const std::string pasta = rtl::ExtractFileDir(destino);
  if (!pasta.empty() && !rtl::ForceDirectories(pasta))
    throw rtl::EFCreateError("Cannot create folder \"" + pasta + "\"");
  linhas.SaveToFile(destino);
  return true;
}

}  // namespace nfe
