#include "fiscal/gnre/guias.h"

#include <vector>

#include "fiscal/core/dfe_ssl.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/core/gerador.h"
#include "fiscal/core/leitor.h"
#include "fiscal/core/lib_xml2_ext.h"
#include "fiscal/core/xml_entrada.h"
#include "fiscal/gnre/gnre.h"
#include "fiscal/gnre/gnre_configuracoes.h"
#include "fiscal/gnre/gnre_exception.h"
#include "fiscal/gnre/lote_texto.h"
#include "fiscal/gnre/model/gnre.h"
#include "fiscal/gnre/xml/gnre_xml.h"
#include "fiscal/gnre/xml/leitura_gnre.h"
#include "fiscal/nfe/intercambio/ini_intercambio.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"

namespace gnre {

namespace {

constexpr const char* kCRLFGuias = "\r\n";
constexpr const char* kDeclaracaoUTF8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Each TDadosGNRE element of the text, start tag to end tag, in order.
std::vector<std::string> ElementosDadosGNRE(const std::string& texto) {
  static const std::string kFim = "</TDadosGNRE>";
  std::vector<std::string> elementos;
  for (std::size_t p = dfe::InicioDeTag(texto, "TDadosGNRE");
       p != std::string::npos;) {
    const std::size_t fim = texto.find(kFim, p);
    if (fim == std::string::npos) break;
    elementos.push_back(texto.substr(p, fim + kFim.size() - p));
    p = dfe::InicioDeTag(texto, "TDadosGNRE", fim + kFim.size());
  }
  return elementos;
}

std::string ComDeclaracaoUTF8(const std::string& xml) {
  if (rtl::StartsStr("<?xml", rtl::TrimLeft(xml))) return xml;
  return kDeclaracaoUTF8 + xml;
}

}  // namespace

// --- Guia -----------------------------------------------------------------------------------

Guia::Guia(TGuias& guias)
    : guias_(guias),
      gnre_(std::make_unique<TGNRE>()),
      writer_(std::make_unique<TGNREW>(*gnre_)),
      reader_(std::make_unique<TGNRER>(*gnre_)) {}

Guia::~Guia() = default;

TRUViGNRE& Guia::Componente() const { return guias_.RUViGNRE(); }

void Guia::SetXMLOriginal(const std::string& xml) {
  xmlOriginal_ = xml;
  xmlAssinado_ = dfe::ContemAssinatura(xml) ? xml : std::string();
}

const std::string& Guia::XMLAssinado() {
  if (xmlAssinado_.empty()) Assinar();
  return xmlAssinado_;
}

std::string Guia::NumID() const { return rtl::OnlyNumber(gnre_->c42_identificadorGuia); }

std::string Guia::ObterNomeArquivoGuia() const {
  const std::string id = NumID();
  if (id.empty()) throw ERUViGNREException("ID Inválido. Impossível Salvar XML");
  return id + "-gnre.xml";
}

std::string Guia::ObterPastaGuia() const {
  TConfiguracoesGNRE& c = Componente().Configuracoes();
  const rtl::TDateTime data =
      c.Arquivos().EmissaoPathGNRE() ? gnre_->c14_dataVencimento : rtl::Now();
  return rtl::IncludeTrailingPathDelimiter(c.Arquivos().GetPathGNRE(
      gnre_->c03_idContribuinteEmitente, gnre_->c17_inscricaoEstadualEmitente, data));
}

std::string Guia::ObterCaminhoCompleto(const std::string& nome, const std::string& pasta) const {
  const std::string n = nome.empty() ? ObterNomeArquivoGuia() : nome;
  const std::string p = pasta.empty() ? ObterPastaGuia() : rtl::IncludeTrailingPathDelimiter(pasta);
  return p + n;
}

std::string Guia::GerarXML() {
  TConfiguracoesGNRE& c = Componente().Configuracoes();
  dfe::TGeradorOpcoes& o = writer_->Gerador().Opcoes();
  o.FormatoAlerta = c.Geral().FormatoAlerta();
  o.RetirarAcentos = c.Geral().RetirarAcentos();
  o.RetirarEspacos = c.Geral().RetirarEspacos();
  o.IdentarXML = c.Geral().IdentarXML();
  writer_->Versao = c.Geral().VersaoDF();
  writer_->GerarXml();
  SetXMLOriginal(writer_->Gerador().ArquivoFormatoXML());
  // The identifier names the file: a changed one moves the guide to its new default name.
  if (!nomeArq_.empty() && gnre_->c42_identificadorGuia != idArquivo_)
    nomeArq_ = rtl::ExtractFilePath(nomeArq_) + ObterNomeArquivoGuia();
  idArquivo_ = gnre_->c42_identificadorGuia;
  alertas_ = rtl::Trim(writer_->Gerador().ListaDeAlertas().Text());
  if (c.Arquivos().Salvar())
    Componente().Gravar(nomeArq_.empty() ? ObterCaminhoCompleto("", "") : nomeArq_, xmlOriginal_);
  return xmlOriginal_;
}

void Guia::Assinar() {
  TConfiguracoesGNRE& c = Componente().Configuracoes();
  Componente().SSL().ValidarCNPJCertificado(gnre_->c03_idContribuinteEmitente);
  GerarXML();
  xmlOriginal_ = ComDeclaracaoUTF8(xmlOriginal_);
  xmlAssinado_ = xmlOriginal_;
  if (c.Arquivos().Salvar() && !c.Arquivos().SalvarApenasGNREProcessadas())
    Componente().Gravar(nomeArq_.empty() ? ObterCaminhoCompleto("", "") : nomeArq_, xmlAssinado_);
}

void Guia::Validar() {
  TConfiguracoesGNRE& c = Componente().Configuracoes();
  std::string xml = XMLAssinado();
  const std::size_t p = xml.find("<GNRE xmlns");
  if (p != std::string::npos) {
    const std::size_t q = xml.find("</GNRE>", p);
    if (q != std::string::npos) xml = xml.substr(p, q + 7 - p);
  }
  // The official schemas describe a guide only inside its batch: the guide is validated as
  // the one guide of a batch of its layout.
  const TVersaoGNRE versao = c.Geral().VersaoDF();
  double v = VersaoGNREToDbl(versao);
  std::string schema;
  Componente().LocalizarSchema("lote_gnre", v, schema);
  std::string msg;
  const std::string lote = MontarLoteGNRE(SemDeclaracaoXml(xml), versao);
  if (Componente().SSL().Validar(ComDeclaracaoUTF8(lote), schema, msg)) return;
  erroValidacao_ = "Falha na validação dos dados da nota: " +
                   rtl::IntToStr(gnre_->c02_receita) + kCRLFGuias + alertas_;
  erroValidacaoCompleto_ = erroValidacao_ + kCRLFGuias + msg;
  throw ERUViGNREException(c.Geral().ExibirErroSchema() ? erroValidacaoCompleto_
                                                        : erroValidacao_);
}

bool Guia::VerificarAssinatura() {
  std::string msg;
  if (Componente().SSL().VerificarAssinatura(XMLAssinado(), msg, "infGNRE")) return true;
  erroValidacao_ = "Falha na validação da assinatura da nota: " +
                   rtl::IntToStr(gnre_->c02_receita) + kCRLFGuias + msg;
  return false;
}

bool Guia::LerXML(const std::string& xml) {
  SetXMLOriginal(xml);
  reader_->Leitor().SetArquivo(xmlOriginal_);
  reader_->Versao = Componente().Configuracoes().Geral().VersaoDF();
  const bool lido = reader_->LerXml();
  idArquivo_ = gnre_->c42_identificadorGuia;
  return lido;
}

bool Guia::GravarXML(const std::string& nomeArquivo, const std::string& pathArquivo) {
  if (xmlOriginal_.empty()) GerarXML();
  nomeArq_ = ObterCaminhoCompleto(nomeArquivo, pathArquivo);
  return Componente().Gravar(nomeArq_, xmlOriginal_);
}

bool Guia::GravarStream(rtl::TStream& stream) {
  if (xmlOriginal_.empty()) GerarXML();
  stream.SetSize(0);
  stream.Seek(0, rtl::soBeginning);
  stream.WriteString(xmlOriginal_);
  return true;
}

void Guia::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                       const rtl::TStringList* sMensagem, bool enviaPDF,
                       const rtl::TStringList* sCC, const rtl::TStringList* anexos) {
  TRUViGNRE& g = Componente();
  if (g.MAIL() == nullptr) throw ERUViGNREException("Componente ZORiDudi não associado");
  rtl::TStringList anexosEnvio;
  if (anexos != nullptr) anexosEnvio.Assign(*anexos);
  rtl::TMemoryStream stream;
  GravarStream(stream);
  if (enviaPDF && g.GNREGuia() != nullptr) {
    g.GNREGuia()->ImprimirGuiaPDF();
    anexosEnvio.Add(rtl::IncludeTrailingPathDelimiter(g.GNREGuia()->PathPDF()) + NumID() +
                    "-guia.pdf");
  }
  g.EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexosEnvio, &stream, NumID() + "-guia.xml");
}

void Guia::Imprimir() {
  TRUViGNRE& g = Componente();
  if (g.GNREGuia() == nullptr) throw ERUViGNREException("Componente FGNREGuia não associado.");
  g.GNREGuia()->ImprimirGuia();
}

void Guia::ImprimirPDF() {
  TRUViGNRE& g = Componente();
  if (g.GNREGuia() == nullptr) throw ERUViGNREException("Componente FGNREGuia não associado.");
  g.GNREGuia()->ImprimirGuiaPDF();
}

// --- Guide INI ----------------------------------------------------------------------------

bool Guia::LerArqIni(const std::string& argumento) {
  rtl::TMemIniFile ini;
  nfe::intercambio::CarregarIni(argumento, ini);
  const nfe::intercambio::TLeitorIni l(ini);
  TGNRE& m = *gnre_;
  if (l.Existe("Emitente")) {
    const std::string s = "Emitente";
    m.c27_tipoIdentificacaoEmitente = static_cast<int>(l.Inteiro(s, {"tipo"}));
    m.c17_inscricaoEstadualEmitente = l.Texto(s, {"IE"});
    m.c03_idContribuinteEmitente = l.Texto(s, {"id", "cnpjcpf"});
    m.c16_razaoSocialEmitente = l.Texto(s, {"RazaoSocial", "nome"});
    m.c18_enderecoEmitente = l.Texto(s, {"Endereco"});
    m.c19_municipioEmitente = l.Texto(s, {"Cidade"});
    m.c20_ufEnderecoEmitente = l.Texto(s, {"UF"});
    m.c21_cepEmitente = l.Texto(s, {"Cep"});
    m.c22_telefoneEmitente = l.Texto(s, {"Telefone"});
  }
  if (l.Existe("Complemento")) {
    const std::string s = "Complemento";
    m.c42_identificadorGuia = l.Texto(s, {"IdentificadorGuia"});
    m.c28_tipoDocOrigem = static_cast<int>(l.Inteiro(s, {"tipoDocOrigem"}));
    m.c04_docOrigem = l.Texto(s, {"DocOrigem"});
    m.c25_detalhamentoReceita = static_cast<int>(l.Inteiro(s, {"detalhamentoReceita"}));
    m.c26_produto = l.Texto(s, {"produto"});
  }
  if (l.Existe("Referencia")) {
    const std::string s = "Referencia";
    bool ok = false;
    m.tipoGNRE = StrToTipoGNRE(ok, l.Texto(s, {"tipoGNRe"}, "0"));
    m.c15_convenio = l.Texto(s, {"convenio"});
    m.c02_receita = static_cast<int>(l.Inteiro(s, {"receita"}));
    m.c01_UfFavorecida = l.Texto(s, {"ufFavorecida"});
    m.c14_dataVencimento = l.Data(s, {"dataVencimento"});
    m.c33_dataPagamento = l.Data(s, {"dataPagamento"});
    m.referencia.ano = static_cast<int>(l.Inteiro(s, {"referenciaAno"}));
    m.referencia.mes = l.Texto(s, {"referenciaMes"});
    m.referencia.parcela = static_cast<int>(l.Inteiro(s, {"referenciaParcela"}, 1));
    m.referencia.periodo = static_cast<int>(l.Inteiro(s, {"referenciaPeriodo"}));
    m.c10_valorTotal = l.Valor(s, {"ValorTotal"});
    m.c06_valorPrincipal = l.Valor(s, {"ValorPrincipal"});
    m.ValorFECP = l.Valor(s, {"ValorFECP"});
    m.TotalFECP = l.Valor(s, {"TotalFECP"});
    m.MultaFECP = l.Valor(s, {"MultaFECP"});
    m.JurosFECP = l.Valor(s, {"JurosFECP"});
    m.AtualMonetFECP = l.Valor(s, {"AtualMonetFECP"});
    m.MultaICMS = l.Valor(s, {"MultaICMS"});
    m.JurosICMS = l.Valor(s, {"JurosICMS"});
    m.AtualMonetICMS = l.Valor(s, {"AtualMonetICMS"});
  }
  if (l.Existe("Destinatario")) {
    const std::string s = "Destinatario";
    m.c34_tipoIdentificacaoDestinatario = static_cast<int>(l.Inteiro(s, {"tipo"}));
    m.c36_inscricaoEstadualDestinatario = l.Texto(s, {"ie"});
    m.c35_idContribuinteDestinatario = l.Texto(s, {"id", "cnpjcpf"});
    m.c37_razaoSocialDestinatario = l.Texto(s, {"razaosocial", "nome"});
    m.c38_municipioDestinatario = l.Texto(s, {"cidade"});
  }
  m.camposExtras.Clear();
  for (int n = 1;; ++n) {
    const std::string s = "CampoExtra" + std::to_string(n);
    const std::string codigo = l.Ler(s, "codigo", nfe::intercambio::kFim);
    if (codigo.empty() || codigo == nfe::intercambio::kFim) break;
    TCampoExtra& c = m.camposExtras.New();
    c.codigo = rtl::StrToIntDef(rtl::Trim(codigo), 0);
    c.tipo = l.Ler(s, "tipo");
    c.valor = l.Ler(s, "valor");
  }
  if (m.camposExtras.Empty() && ini.SectionExists("CampoExtra")) {
    TCampoExtra& c = m.camposExtras.New();
    c.codigo = static_cast<int>(l.Inteiro("CampoExtra", {"codigo"}));
    c.tipo = l.Ler("CampoExtra", "tipo");
    c.valor = l.Ler("CampoExtra", "valor");
  }
  GerarXML();
  return true;
}

std::string Guia::GerarGNReIni() const {
  rtl::TMemIniFile ini;
  const nfe::intercambio::TEscritorIni w(ini);
  const TGNRE& m = *gnre_;
  std::string s = "Emitente";
  w.Inteiro(s, "tipo", m.c27_tipoIdentificacaoEmitente);
  w.Texto(s, "IE", m.c17_inscricaoEstadualEmitente);
  w.Texto(s, "id", m.c03_idContribuinteEmitente);
  w.Texto(s, "RazaoSocial", m.c16_razaoSocialEmitente);
  w.Texto(s, "Endereco", m.c18_enderecoEmitente);
  w.Texto(s, "Cidade", m.c19_municipioEmitente);
  w.Texto(s, "UF", m.c20_ufEnderecoEmitente);
  w.Texto(s, "Cep", m.c21_cepEmitente);
  w.Texto(s, "Telefone", m.c22_telefoneEmitente);
  s = "Complemento";
  w.Texto(s, "IdentificadorGuia", m.c42_identificadorGuia);
  w.Inteiro(s, "tipoDocOrigem", m.c28_tipoDocOrigem);
  w.Texto(s, "DocOrigem", m.c04_docOrigem);
  w.Inteiro(s, "detalhamentoReceita", m.c25_detalhamentoReceita);
  w.Texto(s, "produto", m.c26_produto);
  s = "Referencia";
  w.Texto(s, "tipoGNRe", TipoGNREToStr(m.tipoGNRE));
  w.Texto(s, "convenio", m.c15_convenio);
  w.Inteiro(s, "receita", m.c02_receita);
  w.Texto(s, "ufFavorecida", m.c01_UfFavorecida);
  w.DataHora(s, "dataVencimento", m.c14_dataVencimento);
  w.DataHora(s, "dataPagamento", m.c33_dataPagamento);
  w.Inteiro(s, "referenciaAno", m.referencia.ano);
  w.Texto(s, "referenciaMes", m.referencia.mes);
  w.Inteiro(s, "referenciaParcela", m.referencia.parcela);
  w.Inteiro(s, "referenciaPeriodo", m.referencia.periodo);
  w.Valor(s, "ValorTotal", m.c10_valorTotal);
  w.Valor(s, "ValorPrincipal", m.c06_valorPrincipal);
  w.Valor(s, "ValorFECP", m.ValorFECP);
  w.Valor(s, "TotalFECP", m.TotalFECP);
  w.Valor(s, "MultaFECP", m.MultaFECP);
  w.Valor(s, "JurosFECP", m.JurosFECP);
  w.Valor(s, "AtualMonetFECP", m.AtualMonetFECP);
  w.Valor(s, "MultaICMS", m.MultaICMS);
  w.Valor(s, "JurosICMS", m.JurosICMS);
  w.Valor(s, "AtualMonetICMS", m.AtualMonetICMS);
  s = "Destinatario";
  w.Inteiro(s, "tipo", m.c34_tipoIdentificacaoDestinatario);
  w.Texto(s, "ie", m.c36_inscricaoEstadualDestinatario);
  w.Texto(s, "id", m.c35_idContribuinteDestinatario);
  w.Texto(s, "razaosocial", m.c37_razaoSocialDestinatario);
  w.Texto(s, "cidade", m.c38_municipioDestinatario);
  int n = 0;
  for (const TCampoExtra& c : m.camposExtras) {
    s = "CampoExtra" + std::to_string(++n);
    w.Inteiro(s, "codigo", c.codigo);
    w.Texto(s, "tipo", c.tipo);
    w.Texto(s, "valor", c.valor);
  }
  return nfe::intercambio::TextoIni(ini);
}

// --- TGuias -------------------------------------------------------------------------------

TGuias::TGuias(TRUViGNRE& owner) : owner_(owner) {}
TGuias::~TGuias() = default;

Guia& TGuias::Add() {
  itens_.push_back(std::make_unique<Guia>(*this));
  return *itens_.back();
}

Guia& TGuias::Insert(int index) {
  if (index < 0 || index > Count()) throw rtl::EArgumentOutOfRangeException();
  auto it = itens_.insert(itens_.begin() + index, std::make_unique<Guia>(*this));
  return **it;
}

Guia& TGuias::Items(int index) const {
  if (index < 0 || index >= Count()) throw rtl::EArgumentOutOfRangeException();
  return *itens_[static_cast<std::size_t>(index)];
}

void TGuias::GerarGNRE() {
  for (auto& g : itens_) g->GerarXML();
}
void TGuias::Assinar() {
  for (auto& g : itens_) g->Assinar();
}
void TGuias::Validar() {
  for (auto& g : itens_) g->Validar();
}

bool TGuias::VerificarAssinatura(std::string& erros) {
  erros.clear();
  bool ok = true;
  for (auto& g : itens_) {
    if (g->VerificarAssinatura()) continue;
    ok = false;
    erros += g->ErroValidacao() + "\r\n";
  }
  return ok;
}

bool TGuias::ValidarRegrasdeNegocios(std::string& erros) {
  erros.clear();
  return true;
}

bool TGuias::LoadFromString(const std::string& xml, bool gerarGNRE) {
  dfe::VerificarTamanhoXml(xml.size());
  std::string resto = xml;
  while (resto.find("</guias>") != std::string::npos) {
    const bool proc = resto.find("</GNREProc>") != std::string::npos;
    const std::string fim = proc ? "</GNREProc>" : "</guias>";
    const std::size_t p = resto.find(fim) + fim.size();
    const std::string peca = resto.substr(0, p);
    resto = rtl::Trim(resto.substr(p));
    // A batch of several guides gives a guide for each; a piece of one is kept whole.
    std::vector<std::string> guias = ElementosDadosGNRE(peca);
    if (guias.size() < 2) guias = {peca};
    for (const std::string& texto : guias) {
      Guia& g = Add();
      g.LerXML(texto);
      if (gerarGNRE) g.GerarXML();
    }
  }
  return Count() > 0;
}

bool TGuias::LoadFromFile(const std::string& caminhoArquivo, bool gerarGNRE) {
  const std::string texto = rtl::DecodeAnsiFallback(rtl::ReadFileBytes(caminhoArquivo));
  const int antes = Count();
  const bool ok = LoadFromString(texto, gerarGNRE);
  if (ok)
    for (int i = antes; i < Count(); ++i) Items(i).SetNomeArq(caminhoArquivo);
  return ok;
}

bool TGuias::LoadFromStream(rtl::TStream& stream, bool gerarGNRE) {
  stream.Seek(0, rtl::soBeginning);
  std::string bytes(static_cast<std::size_t>(stream.Size()), '\0');
  if (!bytes.empty()) stream.Read(bytes.data(), static_cast<int64_t>(bytes.size()));
  return LoadFromString(rtl::DecodeAnsiFallback(bytes), gerarGNRE);
}

bool TGuias::LoadFromIni(const std::string& argumento) {
  Add().LerArqIni(argumento);
  return Count() > 0;
}

std::string TGuias::GerarIni() const { return itens_.empty() ? "" : itens_[0]->GerarGNReIni(); }

bool TGuias::GravarXML(const std::string& pathNomeArquivo) {
  const std::string nome = rtl::ExtractFileName(pathNomeArquivo);
  const std::string pasta = rtl::ExtractFilePath(pathNomeArquivo);
  for (auto& g : itens_)
    if (!g->GravarXML(nome, pasta)) return false;
  return true;
}

void TGuias::Imprimir() {
  if (owner_.GNREGuia() == nullptr) throw ERUViGNREException("Componente FGNREGuia não associado.");
  owner_.GNREGuia()->ImprimirGuia();
}

void TGuias::ImprimirPDF() {
  if (owner_.GNREGuia() == nullptr) throw ERUViGNREException("Componente FGNREGuia não associado.");
  owner_.GNREGuia()->ImprimirGuiaPDF();
}

}  // namespace gnre
