#include "printing/nfse/danfse_fr_internal.h"

#include <cmath>

#include "fiscal/core/dfe_report.h"
#include "platform/db/mem_table.h"
#include "platform/report/print.h"
#include "platform/report/report.h"
#include "platform/report/template.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace printing::danfse {

TModelo::TModelo(const std::vector<TTabela>& tabelas, std::function<void(const std::string&)> erro)
    : relatorio_(std::make_unique<report::TTemplateReport>()), erro_(std::move(erro)) {
  for (const TTabela& d : tabelas) {
    auto t = std::make_unique<db::TMemTable>();
    for (const TColuna& c : d.Colunas) t->AddFieldDef(c.Nome, c.Tipo, c.Tamanho);
    t->CreateDataSet();
    tabelas_.emplace_back(d.Nome, std::move(t));
  }
}

TModelo::~TModelo() = default;

db::TMemTable& TModelo::Tabela(const std::string& nome) const {
  for (const auto& [n, t] : tabelas_)
    if (n == nome) return *t;
  Falhar("Tabela do DANFSe desconhecida: " + nome);
}

void TModelo::Falhar(const std::string& mensagem) const {
  erro_(mensagem);
  throw rtl::Exception(mensagem);  // for a raiser that returned
}

db::TMemTable& TModelo::NovaLinha(const std::string& nome, bool esvaziar) const {
  db::TMemTable& t = Tabela(nome);
  if (esvaziar) t.EmptyDataSet();
  t.Append();
  return t;
}

void TModelo::Vincular(const std::vector<const char*>& ordem) {
  relatorio_->ClearDataSets();
  for (const char* nome : ordem) relatorio_->AddDataSet(nome, Tabela(nome));
}

void TModelo::Carregar(const std::string& fastFile) {
  if (rtl::Trim(fastFile).empty()) Falhar("Caminho do arquivo de impressão do DANFSe não assinalado.");
  // Only the setting as stored decides: a trailing blank makes it template text.
  if (!rtl::SameText(rtl::RightStr(fastFile, 4), ".FR3")) {
    relatorio_->LoadFromText(fastFile);
    relatorio_->FileName.clear();
    return;
  }
  const std::string arquivo = rtl::NormalizePathDelimiters(fastFile);
  if (!rtl::FileExists(arquivo)) Falhar("Caminho do arquivo de impressão do DANFSe \"" + fastFile + "\" inválido.");
  relatorio_->LoadFromFile(arquivo);
}

void TModelo::AplicarMargens(const dfe::TRUViDFeReport& cfg, bool soAlterados) {
  const auto usar = [soAlterados](double v, double padrao) {
    return v > 0 && (!soAlterados || std::fabs(v - padrao) > 1e-9);
  };
  for (int i = 0; i < relatorio_->PageCount(); ++i) {
    report::TPageSetup& p = relatorio_->PageSetup(i);
    if (usar(cfg.MargemSuperior, 8)) p.MarginTop = cfg.MargemSuperior;
    if (usar(cfg.MargemInferior, 8)) p.MarginBottom = cfg.MargemInferior;
    if (usar(cfg.MargemEsquerda, 6)) p.MarginLeft = cfg.MargemEsquerda;
    if (usar(cfg.MargemDireita, 5.1)) p.MarginRight = cfg.MargemDireita;
  }
}

void TModelo::MostrarOuImprimir(const dfe::TRUViDFeReport& cfg, const std::string& titulo) {
  report::TPdfOptions pdf;
  pdf.Title = titulo;
  pdf.Author = pdf.Creator = cfg.Sistema;
  if (cfg.MostraPreview) {
    report::Preview(relatorio_->PreparedPages(), titulo, pdf);
    return;
  }
  report::TPrintOptions opcoes;
  opcoes.Printer = cfg.Impressora;  // "" is the system's default queue
  opcoes.Copies = cfg.NumCopias();
  opcoes.JobTitle = titulo;
  report::Print(relatorio_->PreparedPages(), opcoes, pdf);
}

namespace {
report::TPdfOptions Documento(const dfe::TRUViDFeReport& cfg) {
  report::TPdfOptions pdf;
  pdf.Author = pdf.Creator = cfg.Sistema;
  pdf.Subject = "Nota Fiscal de Serviço Eletrônica";
  return pdf;
}
}  // namespace

void TModelo::Exportar(const dfe::TRUViDFeReport& cfg, const std::string& arquivo) {
  const std::string pasta = rtl::ExtractFilePath(arquivo);
  if (!pasta.empty() && !rtl::ForceDirectories(pasta))
    Falhar("Erro ao gerar PDF. Diretório: " + pasta + " não pode ser criado");
  relatorio_->PreparedPages().SaveToPDF(arquivo, Documento(cfg));
}

void TModelo::Exportar(const dfe::TRUViDFeReport& cfg, rtl::TStream& stream) {
  relatorio_->PreparedPages().SaveToPDF(stream, Documento(cfg));
}

report::TReportObject* TModelo::Objeto(const std::string& nome) const { return relatorio_->FindObject(nome); }

void TModelo::Visivel(const std::string& nome, bool visivel) const {
  if (report::TReportObject* o = Objeto(nome)) o->Visible = visivel;
}

void Texto(db::TDataSet& t, const char* coluna, const std::string& valor) {
  db::TField& f = t.FieldByName(coluna);
  f.SetAsString(f.Size() > 0 ? rtl::UTF8Copy(valor, 1, f.Size()) : valor);
}

void Dinheiro(db::TDataSet& t, const char* coluna, double valor) { t.FieldByName(coluna).SetAsFloat(valor); }

void Logo(db::TDataSet& t, const char* texto, const char* bytes, const std::string& ajuste) {
  if (ajuste.empty()) return;
  Texto(t, texto, ajuste);
  t.FieldByName(bytes).SetAsBytes(rtl::FileExists(ajuste) ? rtl::ReadFileBytes(ajuste) : rtl::Utf8ToCp1252(ajuste));
}

std::string FormatarDocumentoPessoa(const std::string& doc) {
  if (doc.empty()) return doc;
  return rtl::UTF8Length(doc) < 12 ? dfe::FormatarCPF(doc) : dfe::FormatarCNPJ(doc);
}

namespace {
// State registration masks ("9" a digit, anything else a literal).
struct TMascaraIE { const char* uf; const char* mascara; };
constexpr TMascaraIE kMascarasIE[] = {
    {"AC", "99.999.999/999-99"}, {"AL", "999999999"},      {"AP", "999999999"},
    {"AM", "99.999.999-9"},      {"BA", "999999-99"},      {"CE", "99999999-9"},
    {"DF", "99999999999-99"},    {"ES", "999.999.99-9"},   {"GO", "99.999.999-9"},
    {"MA", "999999999"},         {"MT", "9999999999-9"},   {"MS", "999999999"},
    {"MG", "999.999.999/9999"},  {"PA", "99-999999-9"},    {"PB", "99999999-9"},
    {"PR", "99999999-99"},       {"PE", "99.9.999.9999999-9"}, {"PI", "999999999"},
    {"RJ", "99.999.99-9"},       {"RN", "99.999.999-9"},   {"RS", "999/9999999"},
    {"RO", "9999999999999-9"},   {"RR", "99999999-9"},     {"SC", "999.999.999"},
    {"SP", "999.999.999.999"},   {"SE", "999999999-9"},    {"TO", "99999999999"}};
}  // namespace

std::string FormatarIE(const std::string& ie, const std::string& uf) {
  if (rtl::SameText(rtl::Trim(ie), "ISENTO")) return ie;
  const std::string d = rtl::OnlyNumber(ie);
  if (d.empty()) return ie;
  for (const TMascaraIE& m : kMascarasIE) {
    if (!rtl::SameText(uf, m.uf)) continue;
    const std::string mascara = m.mascara;
    std::size_t digitos = 0;
    for (char c : mascara) digitos += c == '9';
    // A registration of another length than the mask's (a second form of the state's
    // registrations) prints as its digits.
    if (d.size() != digitos) return d;
    std::string out;
    std::size_t i = 0;
    for (char c : mascara) out += c == '9' ? d[i++] : c;
    return out;
  }
  return d;
}


std::string DataOuDataHora(rtl::TDateTime d) {
  return rtl::HourOf(d) != 0 ? rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", d) : Data(d);
}

std::string Montante(double v) { return rtl::FormatFloat(",0.00", v, rtl::TFormatSettings::Brazil()); }
std::string Taxa(double v) { return rtl::FormatFloat("0.00", v, rtl::TFormatSettings::Brazil()); }

std::string TrocarQuebra(const std::string& texto, const std::string& token) {
  if (token.empty()) return texto;
  return rtl::StringReplace(texto, token, "\r", rtl::rfReplaceAll | rtl::rfIgnoreCase);
}

}  // namespace printing::danfse
