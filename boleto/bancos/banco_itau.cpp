#include "boleto/bancos/banco_itau.h"

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "boleto/cnab.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

constexpr TDadosBanco kDadosItau{
    .Nome = "BANCO ITAU SA",
    .Numero = 341,
    .Digito = 7,
    .TamanhoMaximoNossoNum = 8,
    .TamanhoAgencia = 4,
    .TamanhoConta = 5,
    .TamanhoCarteira = 3,
    .TamanhoNumeroDocumento = 10,
    .LayoutVersaoArquivo = 40,
    .LayoutVersaoLote = 30,
    .CodigosMoraAceitos = "123590919305",
};

[[noreturn]] void SemLeiauteItau(const char* operacao) {
  throw ERUViBoleto(std::string(operacao) + " do Banco Itaú não disponível: o leiaute do Itaú não está construído");
}

}  // namespace

TRUViBancoItau::TRUViBancoItau(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosItau) {}

const TDadosBanco& TRUViBancoItau::Dados() { return kDadosItau; }

TRUViBancoItau::TRUViBancoItau(TRUViBanco& owner, const TDadosBanco& dados) : TRUViBancoClass(owner, dados) {}

std::string TRUViBancoItau::CalcularDigitoVerificador(TRUViTitulo&) {
  SemLeiauteItau("Dígito do nosso número");
}

std::string TRUViBancoItau::DefineCampoLivreCodigoBarras(TRUViTitulo&) {
  SemLeiauteItau("Código de barras");
}

std::string TRUViBancoItau::MontarCampoNossoNumero(TRUViTitulo&) { SemLeiauteItau("Nosso número impresso"); }

std::string TRUViBancoItau::MontarCampoCodigoCedente(TRUViTitulo&) {
  SemLeiauteItau("Agência/código do beneficiário impresso");
}

void TRUViBancoItau::LerRetorno400(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  TRUViCedente& cedente = boleto.Cedente();
  const std::string_view header = retorno[0];
  if (Inteiro(header, 77, 79, -1) != Numero()) RetornoDeOutroBanco();
  const std::string agencia = TextoTrim(header, 27, 30);
  const std::string conta = TextoTrim(header, 33, 37);
  ValidarDadosRetorno(agencia, conta);
  if (boleto.LeCedenteRetorno) {
    cedente.NomeCedente = TextoTrim(header, 47, 76);
    cedente.SetAgencia(agencia);
    cedente.SetConta(conta);
    cedente.ContaDigito = Texto(header, 38, 38);
  }
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 109, 113));
  boleto.DataArquivo = Data(retorno, header, 95, 97, 99, 2);
  if (Inteiro(header, 114, 119) != 0) boleto.DataCreditoLanc = Data(retorno, header, 114, 116, 118, 2);

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    if (Coluna(linha, 1, 1) != "1") continue;
    TRUViTitulo& t = boleto.CriarTituloNaLista();
    t.SeuNumero = TextoTrim(linha, 38, 62);
    t.SetCarteira(Texto(linha, 83, 85));
    t.SetNossoNumero(Texto(linha, 63, 70));
    const int codigo = static_cast<int>(Inteiro(linha, 109, 110));
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(codigo);
    t.DataOcorrencia = Data(retorno, linha, 111, 113, 115, 2);
    t.NumeroDocumento = TextoTrim(linha, 117, 126);
    t.SetVencimento(Data(retorno, linha, 147, 149, 151, 2));
    LerValoresDetalhe400(linha, t);
    t.ValorDespesaCobranca = Valor(linha, 176, 188);
    if (Inteiro(linha, 296, 301) != 0) t.DataCredito = Data(retorno, linha, 296, 298, 300, 2);
    t.Sacado.NomeSacado = TextoTrim(linha, 325, 354);
    t.CodigoLiquidacao = TextoTrim(linha, 393, 394);
    for (int coluna = 378; coluna <= 384; coluna += 2) {
      const std::string_view motivo = Coluna(linha, coluna, coluna + 1);
      if (rtl::Trim(std::string(motivo)).empty() || motivo == "00") continue;
      AdicionarMotivoRetorno(*this, t, motivo);
    }
  }
}

}  // namespace boleto
