#include "emission/servico/rota_mt.h"

#include <cstdint>

#include "platform/net/tcp_client.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace emission::mt {

namespace {

constexpr const char* kCrLf = "\r\n";

std::size_t AchaSemCaixa(const std::string& texto, const std::string& parte, std::size_t de = 0) {
  return rtl::UpperCase(texto).find(rtl::UpperCase(parte), de);
}

void Substituir(std::string& texto, const std::string& de, const std::string& para) {
  for (std::size_t p = texto.find(de); p != std::string::npos; p = texto.find(de, p + para.size()))
    texto.replace(p, de.size(), para);
}

void AcrescentarUtf8(std::string& destino, uint32_t cp) {
  if (cp < 0x80) {
    destino += static_cast<char>(cp);
  } else if (cp < 0x800) {
    destino += static_cast<char>(0xC0 | (cp >> 6));
    destino += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    destino += static_cast<char>(0xE0 | (cp >> 12));
    destino += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    destino += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    destino += static_cast<char>(0xF0 | (cp >> 18));
    destino += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    destino += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    destino += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// ISO-8859-1 bytes of a UTF-8 text; what the charset lacks becomes "?".
std::string Latin1(const std::string& utf8) {
  std::string saida;
  saida.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      saida += static_cast<char>(c);
      ++i;
    } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
      const uint32_t cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
      saida += cp <= 0xFF ? static_cast<char>(cp) : '?';
      i += 2;
    } else {
      saida += '?';
      ++i;
      while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
    }
  }
  return saida;
}

}  // namespace

std::string EscapaXML(const std::string& texto) {
  std::string s = texto;
  Substituir(s, "&", "&amp;");
  Substituir(s, "<", "&lt;");
  Substituir(s, ">", "&gt;");
  Substituir(s, "\"", "&quot;");
  Substituir(s, kCrLf, std::string("<br />") + kCrLf);
  return s;
}

std::string DesescapaXML(const std::string& texto) {
  static constexpr struct {
    const char* nome;
    const char* valor;
  } kEntidades[] = {{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&nbsp;", " "}, {"&quot;", "\""}};
  std::string saida;
  saida.reserve(texto.size());
  for (std::size_t i = 0; i < texto.size();) {
    if (texto[i] != '&') {
      saida += texto[i++];
      continue;
    }
    if (i + 2 < texto.size() && texto[i + 1] == '#') {
      std::size_t j = i + 2;
      uint32_t cp = 0;
      while (j < texto.size() && texto[j] >= '0' && texto[j] <= '9' && cp <= 0x10FFFF)
        cp = cp * 10 + static_cast<uint32_t>(texto[j++] - '0');
      if (j > i + 2 && j < texto.size() && texto[j] == ';' && cp <= 0x10FFFF) {
        AcrescentarUtf8(saida, cp);
        i = j + 1;
        continue;
      }
    }
    bool achou = false;
    for (const auto& e : kEntidades) {
      if (texto.compare(i, std::char_traits<char>::length(e.nome), e.nome) == 0) {
        saida += e.valor;
        i += std::char_traits<char>::length(e.nome);
        achou = true;
        break;
      }
    }
    if (!achou) saida += texto[i++];
  }
  return saida;
}

std::string ValorTag(const std::string& xml, const std::string& tag, bool& achou) {
  const std::string abre = "<" + tag + ">";
  const std::size_t inicio = AchaSemCaixa(xml, abre);
  achou = inicio != std::string::npos;
  if (!achou) return "";
  const std::size_t conteudo = inicio + abre.size();
  const std::size_t fim = AchaSemCaixa(xml, "</" + tag + ">", conteudo);
  return xml.substr(conteudo, fim == std::string::npos ? std::string::npos : fim - conteudo);
}

std::string AlteraTag(const std::string& xml, const std::string& tag, const std::string& valor) {
  const std::string cheio = "<" + tag + ">" + valor + "</" + tag + ">";
  std::string saida = xml;
  bool vazio = false;
  for (const std::string& forma : {"<" + tag + "/>", "<" + tag + " />"}) {
    for (std::size_t p = AchaSemCaixa(saida, forma); p != std::string::npos;
         p = AchaSemCaixa(saida, forma, p + cheio.size())) {
      saida.replace(p, forma.size(), cheio);
      vazio = true;
    }
  }
  if (vazio) return saida;
  const std::string abre = "<" + tag + ">";
  const std::size_t inicio = AchaSemCaixa(saida, abre);
  if (inicio == std::string::npos) return saida;
  const std::size_t conteudo = inicio + abre.size();
  const std::size_t fim = AchaSemCaixa(saida, "</" + tag + ">", conteudo);
  if (fim == std::string::npos) return saida;
  return saida.replace(conteudo, fim - conteudo, valor);
}

std::string DocumentoEnvio(const std::string& mes, const std::string& ano,
                           const std::string& inscricao, const std::string& rps) {
  return "<NFSE> <IDENTIFICACAO>    <MESCOMP>" + mes + "</MESCOMP>    <ANOCOMP>" + ano +
         "</ANOCOMP>    <INSCRICAO>" + inscricao +
         "</INSCRICAO>    <VERSAO>1.00</VERSAO> </IDENTIFICACAO> <NOTAS>" + rps +
         "</NOTAS></NFSE>";
}

std::string DocumentoConsulta(const std::string& inscricao, const std::string& lote) {
  return "<NFSE> <IDENTIFICACAO>    <INSCRICAO>" + inscricao + "</INSCRICAO>    <LOTE>" + lote +
         "</LOTE>    <SEQUENCIA>1</SEQUENCIA> </IDENTIFICACAO></NFSE>";
}

std::string Envelope(const TRotaMT& rota, const std::string& operacao,
                     const std::string& documento) {
  const std::string senha =
      rota.senha.empty() ? rtl::MD5Hex(rota.usuario, false) : rota.senha;
  std::string e;
  e += "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
  e += kCrLf;
  e += "  <SOAP-ENV:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
       " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"";
  e += kCrLf;
  e += std::string(24, ' ') +
       "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:tns=\"nfse\""
       " xmlns:wsdlns=\"nfse\" xmlns:tns1=\"ISS\">";
  e += kCrLf;
  e += std::string("  <SOAP-ENV:Body>") + kCrLf;
  e += std::string("    <wsdlns:Nfse.Execute xmlns:wsdlns=\"nfse\">") + kCrLf;
  e += "      <wsdlns:Operacao>" + operacao + "</wsdlns:Operacao>" + kCrLf;
  e += "      <wsdlns:Usuario>" + EscapaXML(rota.usuario) + "</wsdlns:Usuario>" + kCrLf;
  e += "      <wsdlns:Senha>" + EscapaXML(senha) + "</wsdlns:Senha>" + kCrLf;
  e += "      <wsdlns:Webxml>" + EscapaXML(documento) + "</wsdlns:Webxml>" + kCrLf;
  e += std::string("    </wsdlns:Nfse.Execute>") + kCrLf + "  </SOAP-ENV:Body>" + kCrLf +
       "  </SOAP-ENV:Envelope>";
  return e;
}

std::string Requisicao(const TRotaMT& rota, const std::string& envelope) {
  const std::string corpo = Latin1(envelope);
  std::string r;
  r += std::string("POST /issonline/servlet/anfse?wsdl HTTP/1.1") + kCrLf;
  r += "Host: " + rota.host + ":" + std::to_string(rota.porta) + kCrLf;
  r += "Content-Length: " + std::to_string(corpo.size()) + kCrLf;
  r += std::string("Connection: close") + kCrLf;
  r += std::string(
           "User-Agent: Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, "
           "like Gecko) Chrome/86.0.4240.183 Safari/537.36") +
       kCrLf;
  r += std::string("Accept: text/xml") + kCrLf + kCrLf;
  r += corpo;
  r += std::string(kCrLf) + kCrLf;
  return r;
}

std::string Trocar(const TRotaMT& rota, const std::string& operacao,
                   const std::string& documento) {
  if (rtl::Trim(rota.host).empty())
    throw rtl::Exception(
        "Endereço do serviço ISS de MT não configurado (ERP.INI, [NFSeMT] Host).");
  const std::string esquema = rtl::LowerCase(rota.esquema);
  if (esquema != "http" && esquema != "https")
    throw rtl::Exception("Esquema do serviço ISS de MT inválido em ERP.INI: " + rota.esquema);
  net::TTcpOptions opcoes;
  opcoes.Tls = esquema == "https";
  opcoes.CaFile = rota.caFile;
  opcoes.ReadTimeoutMs = rota.timeoutMs;
  const std::string resposta = net::TcpTrocar(rtl::Trim(rota.host), rota.porta,
                                              Requisicao(rota, Envelope(rota, operacao, documento)),
                                              opcoes);
  // The service answers in the charset it declares for the request, ISO-8859-1.
  return rtl::DecodeAnsiFallback(resposta);
}

}  // namespace emission::mt
