// TRUViPosPrinter: the receipt-printer driver. Callers fill Buffer with lines of text in the
// driver's tag language and call Imprimir, which turns the tags into ESC/POS commands,
// encodes the text in the printer's code page and writes the bytes to the port.
//
// Tags (case-insensitive): "<n>"/"</n>" bold, "<s>"/"</s>" underline, "<e>"/"</e>" expanded
// (double width), "<a>"/"</a>" double height, "<c>"/"</c>" condensed, "</fn>" normal font,
// "</ae>" "</ce>" "</ad>" left, centre, right alignment, "</zera>" printer reset (then code
// page and line spacing again), "</reset>" font and alignment back to normal, "</lf>" a line
// feed, "</linha_simples>" and "</linha_dupla>" a line of "-" or "=" across the current font,
// "</pular_linhas>" LinhasEntreCupons line feeds, "</corte>" those feeds and a full cut,
// "</corte_parcial>" those feeds and a partial cut, "</logo>" the logo stored in the printer
// (ConfigLogo key codes; nothing with IgnorarLogo), "<bmp>file</bmp>" a BMP picture,
// "<code128>...</code128>" and "<code128c>...</code128c>" Code 128 (automatic subsets, or
// subset C of pairs of digits), "<qrcode_tipo>n</qrcode_tipo>", "<qrcode_error>n</qrcode_error>",
// "<qrcode_largura>n</qrcode_largura>" QR model, error level (0..3) and module width, and
// "<qrcode>data</qrcode>" a QR code, "<mp>"/"</mp>" page mode on / print the page and leave
// it, with the region set by ConfigurarRegiaoModoPagina's tags.
// A tag the model lacks (TagsNaoSuportadas) is dropped; a barcode the model lacks prints its
// text. Text characters outside the code page are replaced (accents dropped, else "?").
//
// Ports: "RAW:<queue>" a CUPS queue taking raw data; "<host>:<port>" a TCP socket (a receipt
// printer's port 9100); anything else a file or device path (appended to; a serial device
// at Velocidade baud). Windows port names ("COM1", "LPT1") have no Linux meaning and are
// refused. One driver, one thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_list.h"

namespace posprinter {

// Port, device and data errors, with the cause in the message.
class EPosPrinter : public rtl::Exception {
public:
  using Exception::Exception;
};

// The models by their numbers in the system's settings (0 plain text ... 13 external).
enum TPosPrinterModelo {
  ppTexto,
  ppEscPosEpson,
  ppEscBematech,
  ppEscDaruma,
  ppEscVox,
  ppEscDiebold,
  ppEscEpsonP2,
  ppCustomPos,
  ppEscPosStar,
  ppEscZJiang,
  ppEscGPrinter,
  ppEscDatecs,
  ppEscSunmi,
  ppExterno
};

enum TPosPaginaCodigo { pcNone, pc437, pc850, pc852, pc860, pcUTF8, pc1252 };

enum TPosDirecao {
  dirEsquerdaParaDireita,
  dirBaixoParaCima,
  dirDireitaParaEsquerda,
  dirCimaParaBaixo
};

struct TConfigQRCode {
  int Tipo = 2;           // model 1 or 2
  int LarguraModulo = 4;  // dots, 1..16
  int ErrorLevel = 0;     // 0 L, 1 M, 2 Q, 3 H
};

struct TConfigLogo {
  bool IgnorarLogo = false;
  int KeyCode1 = 32;  // the key of the logo stored in the printer's memory
  int KeyCode2 = 32;
};

struct TConfigBarras {
  bool MostrarCodigo = true;  // the digits under the bars
  int LarguraLinha = 0;       // module width in dots (2..6); 0 keeps the printer's
  int Altura = 0;             // dots; 0 keeps the printer's
};

class TRUViPosPrinter {
public:
  TRUViPosPrinter();
  ~TRUViPosPrinter();
  TRUViPosPrinter(const TRUViPosPrinter&) = delete;
  TRUViPosPrinter& operator=(const TRUViPosPrinter&) = delete;

  // Changing the model or the port closes an open port.
  TPosPrinterModelo Modelo() const { return modelo_; }
  void SetModelo(TPosPrinterModelo modelo);
  const std::string& Porta() const { return porta_; }
  void SetPorta(const std::string& porta);
  int Velocidade = 9600;  // baud, for serial devices
  TPosPaginaCodigo PaginaDeCodigo = pc850;
  int EspacoEntreLinhas = 0;  // dots between lines; 0 the printer's default
  int LinhasEntreCupons = 21;
  bool CortaPapel = true;
  // Opens the port for each print and closes it afterwards; otherwise Ativar keeps it open.
  bool ControlePorta = false;
  TConfigQRCode ConfigQRCode;
  TConfigLogo ConfigLogo;
  TConfigBarras ConfigBarras;
  // Milliseconds of a TCP connect and send.
  int TimeOut = 5000;

  // Characters per line: normal is a setting (48 after construction, 8..200); condensed is
  // 4/3 of it, expanded half.
  int ColunasFonteNormal() const { return colunas_; }
  void SetColunasFonteNormal(int colunas);
  int ColunasFonteCondensada() const;
  int ColunasFonteExpandida() const;
  // The columns of the font in use at the start of a buffer: the normal font.
  int Colunas() const { return colunas_; }

  // The tags the model cannot execute, in lower case with their brackets ("<mp>").
  std::vector<std::string> TagsNaoSuportadas() const;

  rtl::TStringList Buffer;

  bool Ativo() const;
  // Checks the port and, without ControlePorta, opens it. EPosPrinter naming the port and
  // the cause when it cannot be opened, or for a model that is not supported.
  void Ativar();
  void Desativar();

  // Buffer's entries, each followed by a line feed, then `texto` (and a line feed with
  // pulaLinha), translated (decodificarTags: tags to commands, else sent as they are;
  // codificarPagina: text to the code page, else as UTF-8), written `copias` times (at least
  // once); Buffer is emptied afterwards also on failure. Activates first when not active.
  void Imprimir(const std::string& texto = "", bool pulaLinha = false, bool decodificarTags = true,
                bool codificarPagina = true, int copias = 1);
  // The bytes Imprimir would send for that text once.
  std::string TraduzirTags(const std::string& texto, bool decodificarTags = true,
                           bool codificarPagina = true) const;

  // Dots of that many lines at the current line spacing.
  int CalcularAlturaTexto(int linhas) const;
  // Dots of the QR code of that data at the module width; EPosPrinter "QRCode muito grande"
  // from 600 characters on.
  int CalcularAlturaQRCodeAlfaNumM(const std::string& dados) const;
  // The tags that set a page-mode region (dots from the page's top left).
  std::string ConfigurarRegiaoModoPagina(int esquerda, int topo, int altura, int largura,
                                         TPosDirecao direcao = dirEsquerdaParaDireita) const;
  // The file exists and is a BMP picture this driver can print.
  bool ValidaLogoBmp(const std::string& caminho) const;

  class IPorta;

private:
  TPosPrinterModelo modelo_ = ppTexto;
  std::string porta_;
  int colunas_ = 48;
  std::unique_ptr<IPorta> aberta_;
  bool ativo_ = false;
};

}  // namespace posprinter
