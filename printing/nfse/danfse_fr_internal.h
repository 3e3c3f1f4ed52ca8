// What the template DANFSe of both NFS-e components share: the named tables and the loaded
// template on platform/report's template engine, the template's loading rule, the printer,
// margin and PDF steps, and the display formats the tables are filled with. Only for
// printing/nfse and printing/nfse_legacy.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fiscal/core/dfe_report.h"
#include "platform/db/dataset.h"
#include "printing/nfse_legacy/danfse_formatos.h"
#include "platform/rtl/datetime.h"

namespace db {
class TMemTable;
}
namespace dfe {
class TRUViDFeReport;
}
namespace report {
class TTemplateReport;
class TReportObject;
}  // namespace report
namespace rtl {
class TStream;
}

namespace printing::danfse {

struct TColuna {
  const char* Nome;
  db::TFieldType Tipo;  // ftString (text of Tamanho characters), ftFloat (money), ftInteger, ftBlob
  int Tamanho;
};

struct TTabela {
  const char* Nome;
  std::vector<TColuna> Colunas;
};

// The tables, created once with their columns, and the template report they feed.
class TModelo {
public:
  // `erro` raises the component's own exception with the message; it never returns.
  TModelo(const std::vector<TTabela>& tabelas, std::function<void(const std::string&)> erro);
  ~TModelo();

  report::TTemplateReport& Relatorio() { return *relatorio_; }
  db::TMemTable& Tabela(const std::string& nome) const;
  // Emptied and with one new row in edit: the fill sets its columns and posts it.
  db::TMemTable& NovaLinha(const std::string& nome, bool esvaziar = true) const;

  // Only the named tables, in the given order, reach the template.
  void Vincular(const std::vector<const char*>& ordem);
  // The template's loading rule: a blank setting fails "Caminho do arquivo de impressão do
  // DANFSe não assinalado."; one whose last four characters are not ".fr3" in any case is the
  // template's own text; otherwise the file, "Caminho do arquivo de impressão do DANFSe
  // \"<setting>\" inválido." when it does not exist. The engine's errors pass out.
  void Carregar(const std::string& fastFile);
  // Each margin of the settings that is above 0 and, with `soAlterados`, differs from the
  // report base's default (8, 8, 6, 5.1) replaces the template's on every page.
  void AplicarMargens(const dfe::TRUViDFeReport& cfg, bool soAlterados);
  // The prepared pages previewed (MostraPreview) or printed on the form's printer (the
  // default queue when none) with its copies.
  void MostrarOuImprimir(const dfe::TRUViDFeReport& cfg, const std::string& titulo);
  // The prepared pages as PDF, author and creator Sistema, subject "Nota Fiscal de Serviço
  // Eletrônica"; into the file (its folder created) or the stream.
  void Exportar(const dfe::TRUViDFeReport& cfg, const std::string& arquivo);
  void Exportar(const dfe::TRUViDFeReport& cfg, rtl::TStream& stream);

  // The named object of the loaded template, or null.
  report::TReportObject* Objeto(const std::string& nome) const;
  void Visivel(const std::string& nome, bool visivel) const;

  // The component's exception with the message.
  [[noreturn]] void Falhar(const std::string& mensagem) const;

private:
  std::unique_ptr<report::TTemplateReport> relatorio_;
  std::vector<std::pair<std::string, std::unique_ptr<db::TMemTable>>> tabelas_;
  std::function<void(const std::string&)> erro_;
};

// The tables of the TRUViNFSeX form and the order the template sees them in.
}  // namespace printing::danfse
namespace printing {
const std::vector<danfse::TTabela>& DefinicoesDANFSeX();
const std::vector<const char*>& OrdemDANFSeX();
}  // namespace printing
namespace printing::danfse {

// --- Writers keeping to a column's contract ----------------------------------------------------
// A text cut to the column's size in characters; a null for an empty text is not made.
void Texto(db::TDataSet& t, const char* coluna, const std::string& valor);
void Dinheiro(db::TDataSet& t, const char* coluna, double valor);
// A logo setting: the text column gets the setting, the bytes column the file's bytes when
// such a file exists, else the setting's own characters as ANSI bytes; both empty for "".
void Logo(db::TDataSet& t, const char* texto, const char* bytes, const std::string& ajuste);

// The columns of a party (document already formatted into `colunaDoc`) from a model whose
// party has RazaoSocial, Endereco and Contato of the usual names; NomeFantasia is not filled.
template <class P>
void Pessoa(db::TDataSet& t, const char* colunaDoc, const std::string& doc, const P& p, const std::string& im,
            const std::string& ie) {
  Texto(t, colunaDoc, doc);
  Texto(t, "InscricaoMunicipal", im);
  Texto(t, "InscricaoEstadual", ie);
  Texto(t, "RazaoSocial", p.RazaoSocial);
  Texto(t, "Endereco", p.Endereco.Endereco);
  Texto(t, "Numero", p.Endereco.Numero);
  Texto(t, "Complemento", p.Endereco.Complemento);
  Texto(t, "Bairro", p.Endereco.Bairro);
  Texto(t, "CodigoMunicipio", p.Endereco.CodigoMunicipio);
  Texto(t, "UF", p.Endereco.UF);
  Texto(t, "CEP", FormatarCEPTexto(p.Endereco.CEP));
  Texto(t, "xMunicipio", p.Endereco.xMunicipio);
  Texto(t, "CodigoPais", std::to_string(p.Endereco.CodigoPais));
  Texto(t, "Telefone", dfe::FormatarFone(p.Contato.Telefone));
  Texto(t, "Email", p.Contato.Email);
}

// The carrier's row (both models name its members alike).
template <class C>
void Transportadora(db::TDataSet& t, const C& c) {
  Texto(t, "Cnpj", c.xCpfCnpjTrans);
  Texto(t, "InscicaoEstadual", c.xInscEstTrans);
  Texto(t, "RazaoSocial", c.xNomeTrans);
  Texto(t, "Placa", c.xPlacaTrans);
  Texto(t, "Endereco", c.xEndTrans);
  t.FieldByName("CodigoMunicipio").SetAsInteger(c.cMunTrans);
  Texto(t, "NomeMunicipio", c.xMunTrans);
  Texto(t, "Sigla", c.xUFTrans);
  t.FieldByName("BacenPais").SetAsInteger(c.cPaisTrans);
  Texto(t, "NomePais", c.xPaisTrans);
  t.FieldByName("TipoFrete").SetAsInteger(static_cast<int>(c.vTipoFreteTrans));
}

// --- Display formats -----------------------------------------------------------------------------
std::string FormatarDocumentoPessoa(const std::string& doc);  // "" stays; <12 CPF, else CNPJ
std::string FormatarIE(const std::string& ie, const std::string& uf);  // "ISENTO" unchanged
std::string DataOuDataHora(rtl::TDateTime d);  // date-time when its hour is not 0
std::string Data(double dt);  // "dd/mm/yyyy" (shared with the banded forms)
std::string Montante(double v);  // ",0.00"
std::string Taxa(double v);      // "0.00"
// Every occurrence of the token (any case) made one carriage return.
std::string TrocarQuebra(const std::string& texto, const std::string& token);

}  // namespace printing::danfse
