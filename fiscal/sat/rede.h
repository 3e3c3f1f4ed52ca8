// TRede: the SAT device's network configuration (root element config): interface, address
// assignment and proxy. TRedeW writes it, always indented; TRedeR reads it. Credentials
// (wireless passphrase, PPPoE and proxy logins) are written as given, only XML-escaped: the
// text filter never changes a password. Neither side raises on content. Not thread-safe.
#pragma once

#include <memory>
#include <string>

#include "fiscal/sat/gerador_opcoes.h"

namespace dfe {
class TGerador;
class TLeitor;
}  // namespace dfe

namespace sat {

enum TTipoInterface { infETHE, infWIFI };
enum TSegSemFio { segNONE, segWEP, segWPA, segWPA2, segWPA_PERSONAL, segWPA_ENTERPRISE };
enum TTipoLan { lanDHCP, lanPPPoE, lanIPFIX };

// Wire texts; reading ignores case and gives the first member for an unknown text.
std::string TipoInterfaceToStr(TTipoInterface v);
TTipoInterface StrToTipoInterface(const std::string& s);
std::string SegSemFioToStr(TSegSemFio v);
TSegSemFio StrToSegSemFio(const std::string& s);
std::string TipoLanToStr(TTipoLan v);
TTipoLan StrToTipoLan(const std::string& s);

class TRede {
public:
  TRede() = default;

  TTipoInterface tipoInter = infETHE;
  std::string SSID;
  TSegSemFio seg = segNONE;
  std::string codigo;
  TTipoLan tipoLan = lanDHCP;
  std::string lanIP, lanMask, lanGW, lanDNS1, lanDNS2;
  std::string usuario, senha;
  int proxy = 0;  // 0 none, 1 configured, 2 transparent
  std::string proxy_ip;
  int proxy_porta = 0;
  std::string proxy_user, proxy_senha;

  void Clear() { *this = TRede(); }
  // The document, indented by three blanks, lines ended by CR LF.
  std::string GetXMLString();
  void SetXMLString(const std::string& valor);
  std::string AsXMLString() { return GetXMLString(); }

  bool LoadFromFile(const std::string& arquivo);
  // GetXMLString and a line break into the file; apenasTagsAplicacao has no effect.
  bool SaveToFile(const std::string& arquivo, bool apenasTagsAplicacao = false);
};

class TRedeW {
public:
  explicit TRedeW(TRede& rede);
  ~TRedeW();
  TRedeW(const TRedeW&) = delete;
  TRedeW& operator=(const TRedeW&) = delete;

  dfe::TGerador& Gerador() { return *gerador_; }
  TRede& Rede() { return rede_; }
  TGeradorOpcoes& Opcoes() { return opcoes_; }
  // True when the writer recorded no alert.
  bool GerarXml();

private:
  std::unique_ptr<dfe::TGerador> gerador_;
  TRede& rede_;
  TGeradorOpcoes opcoes_;
};

class TRedeR {
public:
  explicit TRedeR(TRede& rede);
  ~TRedeR();
  TRedeR(const TRedeR&) = delete;
  TRedeR& operator=(const TRedeR&) = delete;

  dfe::TLeitor& Leitor() { return *leitor_; }
  TRede& Rede() { return rede_; }
  // Clears the model and reads every element of config whatever the mode; true.
  bool LerXml();

private:
  std::unique_ptr<dfe::TLeitor> leitor_;
  TRede& rede_;
};

}  // namespace sat
