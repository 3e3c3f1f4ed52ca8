#include "fiscal/ciot/contratos.h"

#include "fiscal/ciot/ciot.h"
#include "fiscal/ciot/ciot_configuracoes.h"
#include "fiscal/ciot/ciot_exception.h"
#include "fiscal/ciot/ini/ciot_ini.h"
#include "fiscal/ciot/model/ciot.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/core/leitor.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"

namespace ciot {

namespace {

constexpr const char* kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

std::string SemPrimeiraDeclaracaoContratos(const std::string& xml) {
  const std::size_t a = xml.find("<?");
  if (a == std::string::npos) return xml;
  const std::size_t b = xml.find("?>", a);
  if (b == std::string::npos) return xml;
  return xml.substr(0, a) + xml.substr(b + 2);
}

// The text with a UTF-8 declaration, unless its start already declares UTF-8.
std::string FormaUTF8(const std::string& xml) {
  const std::string inicio = rtl::LowerCase(xml.substr(0, 50));
  const std::size_t enc = inicio.find("encoding");
  if (enc != std::string::npos && inicio.find("utf-8", enc) != std::string::npos) return xml;
  return kDeclaracao + rtl::DecodeAnsiFallback(SemPrimeiraDeclaracaoContratos(xml));
}

}  // namespace

std::string OcultarCredenciais(const std::string& xml) {
  std::string r = xml;
  for (const char* tag : {"Senha", "Token", "Integrador"}) {
    std::size_t p = 0;
    while ((p = r.find('<', p)) != std::string::npos) {
      const std::size_t nome = p + 1;
      const std::size_t gt = r.find('>', nome);
      if (gt == std::string::npos) break;
      const std::string abertura = r.substr(nome, r.find_first_of(" >", nome) - nome);
      const std::size_t dois = abertura.find(':');
      const std::string local = dois == std::string::npos ? abertura : abertura.substr(dois + 1);
      if (r[nome] == '/' || local != tag) {
        p = gt;
        continue;
      }
      const std::string fechamento = "</" + abertura + ">";
      const std::size_t f = r.find(fechamento, gt + 1);
      if (f == std::string::npos) break;
      r.erase(gt + 1, f - gt - 1);
      p = gt + 1;
    }
  }
  return r;
}

// --- TCIOTR --------------------------------------------------------------------------------

TCIOTR::TCIOTR() : leitor_(std::make_unique<dfe::TLeitor>()) {}
TCIOTR::~TCIOTR() = default;

bool TCIOTR::LerXml() {
  leitor_->SetGrupo(leitor_->Arquivo());
  return true;
}

// --- TContrato -----------------------------------------------------------------------------

TContrato::TContrato(TRUViCIOT& owner)
    : owner_(owner),
      ciot_(std::make_unique<TCIOT>()),
      writer_(std::make_unique<TCIOTW>(*ciot_)),
      reader_(std::make_unique<TCIOTR>()),
      iniReader_(std::make_unique<TCIOTIniReader>(*ciot_)),
      iniWriter_(std::make_unique<TCIOTIniWriter>(*ciot_)) {
  const TGeralConfCIOT& geral = Configuracoes().Geral();
  writer_->SetIntegradora(geral.Integradora());
  ciot_->Integradora.Usuario = geral.Usuario();
  ciot_->Integradora.Senha = geral.Senha();
  ciot_->Integradora.Integrador = geral.HashIntegrador();
}

TContrato::~TContrato() = default;

TConfiguracoesCIOT& TContrato::Configuracoes() const { return owner_.Configuracoes(); }

std::string TContrato::NumID() const { return rtl::FormatDateTime("yyyymmddhhnnss", rtl::Now()); }

std::string TContrato::CalcularNomeArquivo() const {
  const std::string id = NumID();
  if (id.empty()) throw ERUViCIOTException("ID Inválido. Impossível Salvar XML");
  return id + "-CIOT.xml";
}

std::string TContrato::CalcularPathArquivo() const {
  return rtl::IncludeTrailingPathDelimiter(
      Configuracoes().Arquivos().GetPathCIOT(Configuracoes().Geral().CNPJEmitente(), rtl::Now()));
}

std::string TContrato::CalcularNomeArquivoCompleto(const std::string& nome,
                                                   const std::string& pasta) const {
  const std::string n = nome.empty() ? CalcularNomeArquivo() : nome;
  if (!rtl::ExtractFilePath(n).empty()) return n;
  const std::string p =
      pasta.empty() ? CalcularPathArquivo() : rtl::IncludeTrailingPathDelimiter(pasta);
  return p + n;
}

std::string TContrato::GerarXML() {
  const TConfiguracoesCIOT& c = Configuracoes();
  // A changed integrator replaces the layout first, so the options go to the one that writes.
  writer_->SetIntegradora(c.Geral().Integradora());
  TCIOTWClass& layout = writer_->CIOTWClass();
  dfe::TGeradorOpcoes& o = layout.Gerador().Opcoes();
  o.FormatoAlerta = c.Geral().FormatoAlerta();
  o.RetirarAcentos = c.Geral().RetirarAcentos();
  o.RetirarEspacos = c.Geral().RetirarEspacos();
  o.IdentarXML = c.Geral().IdentarXML();
  layout.Ambiente = c.WebServices().AmbienteCodigo();
  writer_->GerarXml();
  SetXMLOriginal(layout.Gerador().ArquivoFormatoXML());
  if (!nomeArq_.empty())
    nomeArq_ = CalcularNomeArquivoCompleto("", rtl::ExtractFilePath(nomeArq_));
  alertas_ = layout.Gerador().ListaDeAlertas().Text();
  return xmlOriginal_;
}

void TContrato::SetXMLOriginal(const std::string& xml) {
  xmlOriginal_ = FormaUTF8(xml);
  xmlAssinado_ = dfe::ContemAssinatura(xmlOriginal_) ? xmlOriginal_ : std::string();
}

const std::string& TContrato::XMLAssinado() {
  if (xmlAssinado_.empty()) Assinar();
  return xmlAssinado_;
}

void TContrato::Assinar() {
  GerarXML();
  xmlAssinado_ = FormaUTF8(xmlOriginal_);
  xmlOriginal_ = SemPrimeiraDeclaracaoContratos(xmlAssinado_);
  if (Configuracoes().Arquivos().Salvar())
    owner_.Gravar(nomeArq_.empty() ? CalcularNomeArquivoCompleto() : nomeArq_,
                  OcultarCredenciais(xmlOriginal_));
}

bool TContrato::LerXML(const std::string& xml) {
  SetXMLOriginal(xml);
  reader_->Leitor().SetArquivo(rtl::DecodeAnsiFallback(xml));
  reader_->LerXml();
  return true;
}

bool TContrato::LerArqIni(const std::string& ini) {
  iniReader_->VersaoDF = Configuracoes().Geral().VersaoDF();
  iniReader_->Ambiente = Configuracoes().WebServices().AmbienteCodigo();
  iniReader_->tpEmis = Configuracoes().Geral().FormaEmissaoCodigo();
  iniReader_->LerIni(ini);
  GerarXML();
  return true;
}

bool TContrato::GravarXML(const std::string& nomeArquivo, const std::string& pathArquivo) {
  if (xmlOriginal_.empty()) GerarXML();
  nomeArq_ = CalcularNomeArquivoCompleto(nomeArquivo, pathArquivo);
  return owner_.Gravar(nomeArq_, OcultarCredenciais(xmlOriginal_));
}

bool TContrato::GravarStream(rtl::TStream& stream) {
  if (xmlOriginal_.empty()) GerarXML();
  const std::string texto = OcultarCredenciais(xmlOriginal_);
  stream.SetSize(0);
  stream.SetPosition(0);
  stream.WriteBuffer(texto.data(), static_cast<int64_t>(texto.size()));
  return true;
}

void TContrato::EnviarEmail(const std::string& para, const std::string& assunto,
                            const rtl::TStringList* mensagem, const rtl::TStringList* cc,
                            const rtl::TStringList* anexos, const rtl::TStringList* replyTo) {
  if (owner_.MAIL() == nullptr)
    throw ERUViCIOTException("Componente ZORiDudi não associado");
  rtl::TStringStream stream;
  GravarStream(stream);
  owner_.EnviarEmail(para, assunto, mensagem, cc, anexos, &stream, NumID() + "-CIOT.xml",
                     replyTo);
}

std::string TContrato::GerarCIOTIni() { return iniWriter_->GravarIni(); }

// --- TContratos ----------------------------------------------------------------------------

TContratos::TContratos(TRUViCIOT& owner) : owner_(owner) {}
TContratos::~TContratos() = default;

TContrato& TContratos::Items(int i) const {
  if (i < 0 || i >= Count()) throw rtl::EArgumentOutOfRangeException();
  return *itens_[static_cast<std::size_t>(i)];
}

TContrato& TContratos::Add() {
  itens_.push_back(std::make_unique<TContrato>(owner_));
  return *itens_.back();
}

TContrato& TContratos::Insert(int i) {
  if (i < 0 || i > Count()) throw rtl::EArgumentOutOfRangeException();
  auto it = itens_.insert(itens_.begin() + i, std::make_unique<TContrato>(owner_));
  return **it;
}

void TContratos::Assinar() {
  for (auto& c : itens_) c->Assinar();
}

void TContratos::GerarCIOT() {
  for (auto& c : itens_) c->GerarXML();
}

std::string TContratos::GerarIni() { return itens_.empty() ? "" : itens_.front()->GerarCIOTIni(); }

bool TContratos::LoadFromString(const std::string& texto, bool gerarCIOT) {
  static const std::string kFim = "</CIOT>";
  std::string resto = texto;
  for (std::size_t p = resto.find(kFim); p != std::string::npos; p = resto.find(kFim)) {
    TContrato& c = Add();
    c.LerXML(resto.substr(0, p + kFim.size()));
    if (gerarCIOT) c.GerarXML();
    resto = rtl::Trim(resto.substr(p + kFim.size()));
  }
  return Count() > 0;
}

bool TContratos::LoadFromFile(const std::string& caminho, bool gerarCIOT) {
  const int antes = Count();
  const bool ok = LoadFromString(rtl::ReadFileBytes(caminho), gerarCIOT);
  if (ok)
    for (int i = antes; i < Count(); ++i) Items(i).SetNomeArq(caminho);
  return ok;
}

bool TContratos::LoadFromStream(rtl::TStream& stream, bool gerarCIOT) {
  stream.SetPosition(0);
  std::string texto(static_cast<std::size_t>(stream.Size()), '\0');
  if (!texto.empty()) stream.ReadBuffer(texto.data(), static_cast<int64_t>(texto.size()));
  return LoadFromString(texto, gerarCIOT);
}

bool TContratos::LoadFromIni(const std::string& ini) {
  Add().LerArqIni(ini);
  return Count() > 0;
}

bool TContratos::GravarXML(const std::string& pathNomeArquivo) {
  const std::string nome = rtl::ExtractFileName(pathNomeArquivo);
  const std::string pasta = rtl::ExtractFilePath(pathNomeArquivo);
  bool ok = true;
  for (auto& c : itens_) {
    ok = c->GravarXML(nome, pasta);
    if (!ok) break;
  }
  return ok;
}

}  // namespace ciot
