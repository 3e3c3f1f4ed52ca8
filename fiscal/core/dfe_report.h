// TRUViDFeReport: the base of every printed fiscal document (DANFE and DANFCe, and the
// service-note, transport, manifest and SAT printouts): printer and preview choices, copies,
// margins, the PDF folder and name, the footer texts, the logo and its placement, and the
// decimal places and masks of quantities, unit values and rates. It draws nothing. Numbers
// are always written with "," for decimals and "." for thousands, whatever the process's
// settings. One report, one thread; the engines that derive from it set ArquivoPDF and the
// two index fields while they print.
#pragma once

#include <string>

namespace dfe {

enum TDetFormato { tdetInteger, tdetMascara };

// Decimal places and masks of quantities, unit values and rates.
class TCasasDecimais {
public:
  TDetFormato Formato = tdetInteger;
  int qCom() const { return qCom_; }
  void SetqCom(int v);  // clamped to 0..4
  int vUnCom() const { return vUnCom_; }
  void SetvUnCom(int v);  // clamped to 0..10
  int Aliquota() const { return aliquota_; }
  void SetAliquota(int v);  // clamped to 0..4
  std::string MaskqCom = ",0.00";
  std::string MaskvUnCom = ",0.00";
  std::string MaskAliquota = ",0.00";

private:
  int qCom_ = 2, vUnCom_ = 2, aliquota_ = 2;
};

// Where and how the logo goes when ExpandeLogoMarca is on (pixels of the form).
struct TExpandeLogoMarcaConfig {
  int Altura = 0, Esquerda = 0, Topo = 0, Largura = 0;
  bool Dimensionar = false;
  bool Esticar = true;
};

// The credit line printed when no system name is given. The pack's web address that would
// follow it is not known to this system: the line names the pack alone.
inline constexpr const char* kSistemaPadrao = "Projeto RUVi";

// The number written with a picture mask ("0" digit, "#" optional digit, "." decimal point,
// "," grouping, ";" sections, quoted literals), rounded half away from zero, with the
// Brazilian separators; an empty mask is ",0.00".
std::string FormatarNumero(const std::string& mascara, double valor);
// ",0." and n zeros (",0.00" for 2); "0" for no places.
std::string MascaraPadrao(int casas);

// Document texts as the printouts show them. CNPJ: letters and digits only, left-filled
// with "0" to 14 (a longer text keeps its first 14), 99.999.999/9999-99. CPF: digits only,
// left-filled to 11, 999.999.999-99. CNPJ or CPF: letters and digits; 11 take the CPF form,
// 14 the CNPJ form, any other count is returned unchanged.
std::string FormatarCNPJ(const std::string& cnpj);
std::string FormatarCPF(const std::string& cpf);
std::string FormatarCNPJouCPF(const std::string& documento);
// Eight digits (left-filled with zeros) as 99999-999; "" for 0.
std::string FormatarCEP(int cep);
// Telephone by its count of digits after leading zeros: 9 "99999-9999", 10 "(99)9999-9999"
// ("0800-999-9999" for a number written with its 0 and 800), 11 "(99)99999-9999", 12
// "+99(99)9999-9999", 13 or more "+99(99)99999-9999" (zeros after the first two dropped),
// fewer "9999-9999"; places without digits print 0. "" for nothing or a lone zero.
std::string FormatarFone(const std::string& fone);

class TRUViDFeReport {
public:
  TRUViDFeReport();
  virtual ~TRUViDFeReport();
  TRUViDFeReport(const TRUViDFeReport&) = delete;
  TRUViDFeReport& operator=(const TRUViDFeReport&) = delete;

  std::string Impressora;  // "" the default printer
  const std::string& NomeDocumento() const { return nomeDocumento_; }
  // Trimmed; a folder part goes to the PDF folder as it is; a remaining name without
  // extension gets ".pdf"; an empty name leaves the stored one.
  void SetNomeDocumento(const std::string& valor);
  int NumCopias() const { return numCopias_; }
  void SetNumCopias(int valor);  // a negative value is ignored
  bool MostraPreview = true;
  bool MostraSetup = false;
  bool MostraStatus = true;
  // The folder of PDF output with a trailing separator: the stored one, or the program's
  // folder + "pdf/" when empty; with UsaSeparadorPathPDF passed through MontarCaminhoPDF.
  std::string PathPDF();
  // Trimmed; a last component with a dot is a file name (written to NomeDocumento), the rest
  // the folder (stored with a trailing separator); an empty folder leaves the stored one.
  void SetPathPDF(const std::string& valor);
  const std::string& ArquivoPDF() const { return arquivoPDF_; }
  bool UsaSeparadorPathPDF = false;
  std::string Logo;  // a file name or the picture's bytes
  std::string Sistema = kSistemaPadrao;
  std::string Usuario;
  std::string Site;
  std::string Email;
  double MargemInferior = 8.0;  // millimetres
  double MargemSuperior = 8.0;
  double MargemEsquerda = 6.0;
  double MargemDireita = 5.1;
  bool ExpandeLogoMarca = false;
  TExpandeLogoMarcaConfig& ExpandeLogoMarcaConfig() { return expandeLogoMarcaConfig_; }
  const TExpandeLogoMarcaConfig& ExpandeLogoMarcaConfig() const { return expandeLogoMarcaConfig_; }
  TCasasDecimais& CasasDecimais() { return casasDecimais_; }
  const TCasasDecimais& CasasDecimais() const { return casasDecimais_; }
  bool AlterarEscalaPadrao = false;
  int NovaEscala = 96;
  bool FormularioContinuo = false;

  // Position of the note (and of the event) printed alone; the engines say from 0 or 1.
  int FIndexImpressaoIndividual = 0;
  int FIndexImpressaoEventosIndividual = 0;

  // The PDF folder of the current document; here the folder unchanged.
  virtual std::string MontarCaminhoPDF(const std::string& pasta);
  // A whole quantity without forcing is written plainly (3, 1500; a negative value with a
  // fraction too, "-1,5"); otherwise with MaskqCom or the mask of qCom places.
  virtual std::string FormatarQuantidade(double dValor, bool dForcarDecimais = true) const;
  virtual std::string FormatarValorUnitario(double dValor) const;
  virtual std::string FormatarAliquota(double dValor) const;

  // Every occurrence of `palavra` (case-sensitive) wrapped in `tag` and its closing form
  // (each "<" of the tag made "</").
  std::string EnvolverPalavraComTag(const std::string& texto, const std::string& palavra,
                                    const std::string& tag) const;

protected:
  void SetArquivoPDF(const std::string& valor) { arquivoPDF_ = valor; }

private:
  std::string nomeDocumento_;
  int numCopias_ = 1;
  std::string pathPDF_;
  std::string arquivoPDF_;
  TExpandeLogoMarcaConfig expandeLogoMarcaConfig_;
  TCasasDecimais casasDecimais_;
};

}  // namespace dfe
