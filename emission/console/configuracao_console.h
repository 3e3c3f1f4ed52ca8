// The configuration tab of the NF-e emission console ("Configurações") as plain values: what
// LerConfiguracao reads from ERP.INI (the program's folder) and the company's rows and then
// applies to the console's NF-e component, and what GravarConfiguracao writes back. A screen
// shows these values and puts the operator's edits back before a save. Combo boxes are the
// index of the chosen item (-1 for none); the item lists are ItensCombo's. The secrets held
// here (certificate password, CSC, mail passwords) are never logged or shown unmasked.
#pragma once

#include <string>
#include <vector>

#include "emission/conta_email_nota.h"
#include "platform/rtl/datetime.h"

namespace emission {

enum class TCombo {
  SSLLib, CryptLib, HttpLib, XmlSignLib, SSLType, VersaoQRCode, FormaEmissao,
  FormaEmissaoNFCe, Ambiente, Danfe, Danfce, VersaoDF, ModeloDF
};
// The items of a combo box, in their order.
const std::vector<std::string>& ItensCombo(TCombo combo);

// The e-mail page is the company's mail account (its base).
struct TConfiguracaoConsole : TContaEmailNota {
  // Certificado
  int cbSSLLib = 0, cbCryptLib = 0, cbHttpLib = 0, cbXmlSignLib = 0, cbSSLType = 0;
  std::string edtNumSerie;      // the certificate's serial
  rtl::TDateTime vencimento = 0;
  std::string edtIdToken, edtToken;  // CSC identifier and code (masked)
  // Geral
  int cbFormaEmissao = 0, cbformaemissaonfce = 0;
  bool ckSalvar = true, logoexpandida = false, parcelas = true;
  std::string edtPathLogs, edtschema, margemrodape = "0,8", diretorio;
  int cbDanfe = 0, cbDanfce = 0, cbVersaoDF = 3, cbVersaoQRCode = 2, cbModeloDF = 0;
  bool cbxAtualizarXML = true, cbxExibirErroSchema = true, ckcontingencia = false;
  std::string edtFormatoAlerta;
  // WebService
  int cbAmbiente = 0;
  bool ckVisualizar = false, cbxSalvarSOAP = false, cbxAjustarAut = false;
  std::string edtAguardar, edtTentativas, edtIntervalo;  // as typed
  int seTimeOut = 5000;  // 1000 to 999999; not read from the file
  // Arquivos
  bool cbxSalvarArqs = false, cbxPastaMensal = false, cbxAdicionaLiteral = false,
       cbxEmissaoPathNFe = false, cbxSalvaPathEvento = false, cbxSepararPorCNPJ = false,
       cbxSepararPorModelo = false;
  std::string edtPathNFe, edtPathCan, edtPathDPEC, edtPathCCe, edtPathInu, edtPathEvento;
  // NFCE (receipt printer)
  bool chkImprimirItem1Linha = false, chkDanfeResumido = false, chkIgnorarTagsFormatacao = false,
       chkImprimirDescAcresItem = true, chkViaConsumidor = true;
  int seEspLinhas = 50, seLinhasPular = 5;
  // Note page ("Nota"): the next NF-e number and series; NFC-e's shown only.
  int CurrencyEdit1 = 0, CurrencyEdit2 = 0;
  std::string Edit2, Edit4;
};

// The ordinal of a TLS type as the file keeps it: a stored 2 (SSLv3) is taken as 4 (TLS 1.1).
int TipoSSLConsole(int valor);
// A wait of the tab in milliseconds: a number above 999 is taken as milliseconds, any other
// as seconds. False for a text that is not a whole number (an empty text included).
bool EsperaMilissegundos(const std::string& texto, int& milissegundos);

}  // namespace emission
