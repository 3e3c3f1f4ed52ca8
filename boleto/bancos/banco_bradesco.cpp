#include "boleto/bancos/banco_bradesco.h"

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "boleto/cnab.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

constexpr TDadosBanco kDadosBradesco{
    .Nome = "BRADESCO",
    .Numero = 237,
    .Digito = 2,
    .TamanhoMaximoNossoNum = 11,
    .TamanhoAgencia = 4,
    .TamanhoConta = 7,
    .TamanhoCarteira = 2,
    .LayoutVersaoArquivo = 84,
    .LayoutVersaoLote = 42,
    .CodigosMoraAceitos = "123",
    .DensidadeGravacao = "06250",
    .CodParametroMovimento = "MX",
    .ModuloMultiplicadorInicial = 0,
    .ModuloMultiplicadorFinal = 7,
};

[[noreturn]] void SemLeiauteBradesco(const std::string& banco, const char* operacao) {
  throw ERUViBoleto(std::string(operacao) + " do " + banco +
                    " não disponível: o leiaute próprio do Bradesco não está construído");
}

}  // namespace

const TDadosBanco& TRUViBancoBradesco::Dados() { return kDadosBradesco; }

TRUViBancoBradesco::TRUViBancoBradesco(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosBradesco) {}

TRUViBancoBradesco::TRUViBancoBradesco(TRUViBanco& owner, const TDadosBanco& dados)
    : TRUViBancoClass(owner, dados) {}

std::string TRUViBancoBradesco::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  const std::string digitos = rtl::Trim(titulo.Carteira()) + titulo.NossoNumero();
  int soma = 0;
  int peso = 2;
  for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
    soma += (*it - '0') * peso;
    peso = peso == 7 ? 2 : peso + 1;
  }
  const int resto = soma % 11;
  return resto == 1 ? "P" : resto == 0 ? "0" : std::to_string(11 - resto);
}

std::string TRUViBancoBradesco::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  return ZerosEsquerda(rtl::OnlyNumber(c.Agencia()), TamanhoAgencia()) + rtl::Trim(titulo.Carteira()) +
         titulo.NossoNumero() + ZerosEsquerda(rtl::RightStr(rtl::Trim(c.Conta()), 7), 7) + "0";
}

void TRUViBancoBradesco::MontarNossoNumeroRemessa(TRUViTitulo& titulo, std::string& nossoNumero,
                                                  std::string& digito) {
  const std::string numero = titulo.NossoNumero();
  const bool vazio = rtl::Trim(numero).empty() || numero.find_first_not_of('0') == std::string::npos;
  if (Cedente().ResponEmissao == tbBancoEmite && vazio) {
    nossoNumero = std::string(static_cast<std::size_t>(CalcularTamMaximoNossoNumero(titulo.Carteira(), numero)), '0');
    digito = "0";
    return;
  }
  nossoNumero = numero;
  digito = rtl::Trim(numero).empty() ? "0" : CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoBradesco::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  return titulo.Carteira() + "/" + titulo.NossoNumero() + "-" + CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoBradesco::MontarCampoCodigoCedente(TRUViTitulo&) {
  const TRUViCedente& c = Cedente();
  return c.Agencia() + "-" + c.AgenciaDigito + "/" + c.Conta() + "-" + c.ContaDigito;
}

std::string TRUViBancoBradesco::GerarRegistroHeader240(int) { SemLeiauteBradesco(fpNome, "Remessa CNAB 240"); }

std::string TRUViBancoBradesco::GerarRegistroTransacao240(TRUViTitulo&) {
  SemLeiauteBradesco(fpNome, "Remessa CNAB 240");
}

void TRUViBancoBradesco::GerarRegistroTransacao400(TRUViTitulo&, rtl::TStringList&) {
  SemLeiauteBradesco(fpNome, "Remessa CNAB 400");
}

void TRUViBancoBradesco::LerRetorno400(const TLinhasRetorno& retorno) {
  ExigirDetalheRetorno(Boleto(), retorno);
  const TRestaurar<int> tamanho(fpTamanhoMaximoNossoNum);
  if (Boleto().LerNossoNumeroCompleto) ++fpTamanhoMaximoNossoNum;
  TRUViBancoClass::LerRetorno400(retorno);
}

void TRUViBancoBradesco::LerRetorno400Transacao4(std::string_view linha, TRUViTitulo* titulo) {
  const std::string url = TextoTrim(linha, 29, 105);
  const std::string txId = TextoTrim(linha, 106, 140);
  if (titulo && !url.empty() && !txId.empty()) titulo->QrCode.PIXQRCodeDinamico(url, txId, *titulo);
}

}  // namespace boleto
